/*
 * Takes the amount and reason of a cash operation and runs it when the operator confirms. Executa
 * blocks until the dialog closes, and its tag picks the title, whether a reason is asked and which
 * operation runs. PodeConfirmar does the work itself and answers true whatever the result, so a
 * failed operation is not repeated from the same dialog.
 */
#include "closing/caixa/forms/SangSupr.h"

#include "closing/caixa/SangriaSuprimento.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/Mensagem.h"
#include "core/config/forms/NumEdit.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto)
{
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(QLatin1String(nome));
    rotulo->setAlignment(Qt::AlignCenter);
    return rotulo;
}

} // namespace

TFSangSupr::TFSangSupr(int tag, QWidget* parent) : PosDialog(parent), tag_(tag)
{
    setObjectName(QStringLiteral("FSangSupr"));
    setWindowTitle(LegendaOperacaoCaixa(tag));
    auto* layout = new QVBoxLayout(this);
    LbInf = Rotulo(this, "LbInf", windowTitle());
    LbInf2 = Rotulo(this, "LbInf2", windowTitle());
    Valor = new TNumEdit(this);
    Valor->setObjectName(QStringLiteral("Valor"));
    Valor->SetDecimals(2);
    LbMotivo = new QLabel(QStringLiteral("Motivo"), this);
    LbMotivo->setObjectName(QStringLiteral("LbMotivo"));
    Motivo = new QLineEdit(this);
    Motivo->setObjectName(QStringLiteral("Motivo"));
    Motivo->setMaxLength(250);
    btOk = new QPushButton(QStringLiteral("F4 - &Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    // Keeps QDialog from pressing this button when Enter is typed in a field.
    btOk->setAutoDefault(false);
    for (QWidget* w : {LegendaComSombra(this, LbInf, LbInf2), static_cast<QWidget*>(Valor),
                       static_cast<QWidget*>(LbMotivo), static_cast<QWidget*>(Motivo), static_cast<QWidget*>(btOk)})
        layout->addWidget(w);
    const bool exigeMotivo = ExigeMotivo(tag);
    LbMotivo->setVisible(exigeMotivo);
    Motivo->setVisible(exigeMotivo);
    connect(btOk, &QPushButton::clicked, this, &TFSangSupr::Ok);
    Valor->setFocus();
}

// The printer is asked once: keys pressed while it works find the button off and the
// operation already running.
bool TFSangSupr::PodeConfirmar()
{
    if (executando_)
        return false;
    // A refused amount returns before the flag is set, so the operator can correct it and confirm
    // again.
    if (!ConfereValorCaixa(Valor->Value())) {
        Valor->setFocus();
        return false;
    }
    // Set before processEvents, which may deliver a second confirmation: that nested call must
    // find the flag and return false.
    executando_ = true;
    TGuardaOperacao guarda({btOk});
    QCoreApplication::processEvents();
    // isHidden reflects the constructor's choice even while the dialog is off screen, which
    // isVisible would not.
    ExecutaOperacaoCaixa(tag_, Valor->Value(), Motivo->isHidden() ? QString() : Motivo->text());
    return true;
}

void TFSangSupr::Executa(int tag, QWidget* dono)
{
    MensagemStatus(StatusOperacaoCaixa(tag));
    // Lets the new status be painted before the modal dialog opens.
    QCoreApplication::processEvents();
    TFSangSupr dialogo(tag, dono);
    dialogo.exec();
}
