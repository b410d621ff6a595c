/*
 * Asks for one date and hands it back as text. Data runs the dialog and returns the content of the
 * field after a confirmation, or an empty string otherwise, so a caller needs a single test to
 * tell a cancel from an answer. The key filter gives Delete and Up a meaning of their own in the
 * date field and leaves other keys to the base dialog.
 */
#include "fiscal/forms/InformaDataCAT52.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/forms/FuncoesForms.h"
#include "fiscal/forms/CamposFiscaisForms.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFInformaDataCAT52::TFInformaDataCAT52(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FInformaDataCAT52"));
    setWindowTitle(QStringLiteral("Arquivo eletrônico nota legal"));
    DefineTeclaOk(Qt::Key_F12);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Informe a data do movimento"), this));
    edInfData = NovoCampoData(this, "edInfData");
    // The proposed date is written as day, month and year, so 5 March 2024 appears as 05/03/2024.
    edInfData->setText(Relogio().Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    layout->addWidget(edInfData);
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("F12 - Ok"));
    BtCancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtOk);
    botoes->addWidget(BtCancelar);
    layout->addLayout(botoes);
    connect(BtOk, &QPushButton::clicked, this, &TFInformaDataCAT52::Ok);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The letter C does the same as the cancel button, matching the accelerator in its caption.
    DefineAtalho(QLatin1Char('C'), [this] { reject(); });
    DefineVerificacao(edInfData, [this] { return ValidaData(*Funcoes(), edInfData, QStringLiteral("Data"), true); });
    edInfData->setFocus();
}

bool TFInformaDataCAT52::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && alvo == edInfData) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Delete) {
            // Delete empties the whole date instead of one character, so a new one can be typed
            // from the start. Returning true keeps the key from reaching the field.
            edInfData->clear();
            edInfData->setFocus();
            return true;
        }
        // Up is swallowed here, so neither the field nor the base dialog's own key handling sees
        // it.
        if (tecla == Qt::Key_Up)
            return true;
    }
    return PosDialog::eventFilter(alvo, evento);
}

QString TFInformaDataCAT52::Data()
{
    // The text is read only after Executa has returned true; a cancelled dialog never gives out
    // the proposed date.
    return Executa() ? edInfData->text() : QString();
}
