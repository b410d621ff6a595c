/*
 * Collects a month and a year and generates the Sintegra file for them as part of the dialog's
 * confirmation. The OK button leads to the base class's Ok, and the checks and the run sit in
 * PodeConfirmar, whose result decides whether the dialog may close. The year is completed both on
 * leaving its field and again before the checks.
 */
#include "fiscal/forms/GeraSintegraECF.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Mensagem.h"
#include "core/config/forms/NumEdit.h"
#include "fiscal/GeraSintegraECF.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <exception>

TFGeraSintegraECF::TFGeraSintegraECF(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FGeraSintegraECF"));
    setWindowTitle(QStringLiteral("Sintegra"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    NMes = NovoValor(this, "NMes", 0);
    NAno = NovoValor(this, "NAno", 0);
    // Without the separator a year reads as plain digits, such as 2024.
    NMes->SetShowSeparator(false);
    NAno->SetShowSeparator(false);
    campos->addRow(QStringLiteral("Mês"), NMes);
    campos->addRow(QStringLiteral("Ano"), NAno);
    layout->addLayout(campos);
    LbFrente = new QLabel(QStringLiteral("Aguarde, gerando Sintegra"), this);
    LbFrente->setObjectName(QStringLiteral("LbFrente"));
    LbFrente->hide();
    layout->addWidget(LbFrente);
    btOk = NovoBotao(this, "btOk", QStringLiteral("F4 - &Ok"));
    layout->addWidget(btOk);
    connect(btOk, &QPushButton::clicked, this, &TFGeraSintegraECF::Ok);
    // Lets eventFilter see the FocusOut of the year field.
    NAno->installEventFilter(this);
    NMes->setFocus();
}

bool TFGeraSintegraECF::eventFilter(QObject* alvo, QEvent* evento)
{
    // The event is not consumed: the year is completed first, then the base filter and the field
    // still get their FocusOut.
    if (alvo == NAno && evento->type() == QEvent::FocusOut)
        NAnoExit();
    return PosDialog::eventFilter(alvo, evento);
}

void TFGeraSintegraECF::NAnoExit()
{
    NAno->SetValue(fiscal::MontaAno(int(NAno->Value())));
}

bool TFGeraSintegraECF::PodeConfirmar()
{
    // F4 can arrive while the year field still has the focus, before any FocusOut, so the year is
    // completed here too.
    NAnoExit();
    if (!fiscal::ValidaMes(int(NMes->Value()))) {
        NMes->setFocus();
        return false;
    }
    if (!fiscal::ValidaAno(int(NAno->Value()))) {
        NAno->setFocus();
        return false;
    }
    if (!fiscal::ValidaGeracao())
        return false;
    btOk->setEnabled(false);
    LbFrente->show();
    // Paints the waiting label now, since the call below holds this thread until it returns.
    QCoreApplication::processEvents();
    bool gerado = false;
    QString falha;
    try {
        gerado = fiscal::GeraSintegra(int(NMes->Value()), int(NAno->Value()));
    } catch (const std::exception& e) {
        falha = QString::fromUtf8(e.what());
    }
    // Reached after success and failure alike, because the exception was caught above; the error
    // is shown only once the dialog is usable again.
    LbFrente->hide();
    btOk->setEnabled(true);
    MensagemStatus(0);
    QCoreApplication::processEvents();
    if (!falha.isEmpty())
        MostraMensagem(falha, mtErro);
    return gerado;
}
