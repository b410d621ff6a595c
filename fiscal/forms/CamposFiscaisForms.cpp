/*
 * Builds and wires the controls shared by the fiscal dialogs: masked date and registration fields,
 * a progress bar, the period check and the Ok and Cancel buttons. The widgets are created under
 * the parent passed in, while the checks and actions are registered with the dialog and run later,
 * after these functions have returned.
 */
#include "fiscal/forms/CamposFiscaisForms.h"

#include "closing/kit/forms/NovosControles.h"
#include "closing/kit/forms/PosDialog.h"
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/forms/FuncoesForms.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

QLineEdit* NovoCampoData(QWidget* pai, const char* nome)
{
    QLineEdit* campo = NovoCampo(pai, nome);
    // Each 9 requires a digit and "_" marks an empty position; the slashes stay in text(), so an
    // untouched field reads "//" and not an empty string.
    campo->setInputMask(QStringLiteral("99/99/9999;_"));
    return campo;
}

QLineEdit* NovoCampoInscMunicipal(QWidget* pai)
{
    QLineEdit* campo = NovoCampo(pai, "EdtInscMunicipal", 14);
    // textEdited fires for the user's typing and not for setText, so the handler does not call
    // itself.
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& texto) {
        if (texto == texto.toUpper())
            return;
        // setText moves the cursor to the end, which would disturb typing in the middle of the
        // text, so the position is restored.
        const int cursor = campo->cursorPosition();
        campo->setText(texto.toUpper());
        campo->setCursorPosition(cursor);
    });
    return campo;
}

QProgressBar* NovaBarra(QWidget* pai)
{
    auto* barra = new QProgressBar(pai);
    barra->setObjectName(QStringLiteral("Barra"));
    // A range of 0 to 0 would make Qt show a busy indicator, so the idle bar gets 0 to 1.
    barra->setRange(0, 1);
    barra->setValue(0);
    return barra;
}

void AvancaBarra(QProgressBar* barra, int feitas, int total)
{
    // The range is set before the value, because QProgressBar ignores a value outside it; a total
    // of zero keeps the previous range.
    if (barra->maximum() != total && total > 0)
        barra->setRange(0, total);
    barra->setValue(feitas);
    // Lets the bar repaint during a long task, but also delivers clicks and keys, so the caller
    // must cope with its dialog's handlers running between two steps.
    QCoreApplication::processEvents();
}

void DefinePeriodo(PosDialog& dialogo, QLineEdit* inicio, QLineEdit* fim, const QString& nomeInicio,
                   const QString& nomeFim)
{
    // Captures copies of the pointers and names, since the checks run after this function returns;
    // both fields must live as long as the dialog can run them.
    const auto valido = [=](const QString& lado) {
        return ValidaPeriodo(*Funcoes(), inicio, fim, true, lado, nomeInicio, nomeFim);
    };
    dialogo.DefineVerificacao(inicio, [valido] { return valido(QStringLiteral("Ini")); });
    dialogo.DefineVerificacao(fim, [valido] { return valido(QStringLiteral("Fim")); });
}

QHBoxLayout* NovosBotoesOkCancelar(PosDialog& dialogo, QPushButton*& ok, QPushButton*& cancelar,
                                   const std::function<void()>& aoOk, const std::function<void()>& aoCancelar)
{
    ok = NovoBotao(&dialogo, "BtOk", QStringLiteral("F4 - &Ok"));
    cancelar = NovoBotao(&dialogo, "BtCancelar", QStringLiteral("&Cancelar"));
    // The layout has no parent yet, so the caller must add it to the dialog's layout, which then
    // takes ownership.
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    // Button and shortcut get the same action, so both ways behave alike; the dialog as context
    // drops the click connection when it is destroyed. The actions must not be empty, as calling
    // an empty std::function throws.
    QObject::connect(ok, &QPushButton::clicked, &dialogo, aoOk);
    QObject::connect(cancelar, &QPushButton::clicked, &dialogo, aoCancelar);
    dialogo.DefineAtalho(QLatin1Char('O'), aoOk);
    dialogo.DefineAtalho(QLatin1Char('C'), aoCancelar);
    return botoes;
}
