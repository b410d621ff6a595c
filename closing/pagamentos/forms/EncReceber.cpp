/*
 * Fills the closing record's receivable with an amount and its terms. The terms come from one of
 * three sources: a contract found in the list of terms, instalments typed by hand in
 * TFInfParcelas, or a code looked up by the operator. PreparaContrato picks the starting state,
 * and PodeConfirmar writes the receivable and generates its instalments unless they were typed by
 * hand. The digitado flag on the receivable, not in the dialog, separates these paths, so it
 * survives from one opening to the next. InformaReceber runs the dialog and clears the receivable
 * when it is cancelled.
 */
#include "closing/pagamentos/forms/EncReceber.h"

#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/PaymentContext.h"
#include "closing/kit/VendaEmFechamento.h"
#include "closing/kit/forms/CodeLookupWidget.h"
#include "closing/kit/forms/NovosControles.h"
#include "closing/pagamentos/ContratoReceber.h"
#include "closing/pagamentos/forms/InfParcelas.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Relogio.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classReceber.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFEncReceber::TFEncReceber(PaymentContext& contexto, QWidget* parent) : PosDialog(parent), contexto_(contexto)
{
    setObjectName(QStringLiteral("FEncReceber"));
    setWindowTitle(QStringLiteral("Gerar Receber"));
    VlrReceber = NovoValor(this, "VlrReceber", 2);
    LbPrazo = new QLabel(QStringLiteral("Prazo:"), this);
    CodPrazoRec = NovoCampo(this, "CodPrazoRec", 3);
    MostraPrazoRec = new QComboBox(this);
    MostraPrazoRec->setObjectName(QStringLiteral("MostraPrazoRec"));
    prazos_ = new CodeLookupWidget(CodPrazoRec, MostraPrazoRec);
    BtInfParc = NovoBotao(this, "BtInfParc", QStringLiteral("&Inf. Parcelas"));
    LbParcinform = new QLabel(QStringLiteral("Parcelas informadas manualmente."), this);
    LbParcinform->setObjectName(QStringLiteral("LbParcinform"));
    LbParcinform->setVisible(false);
    LbServidorOnline = new QLabel(this);
    LbServidorOnline->setObjectName(QStringLiteral("LbServidorOnline"));
    btOkReceber = NovoBotao(this, "btOkReceber", QStringLiteral("F4 - &Ok"));
    btCancReceber = NovoBotao(this, "btCancReceber", QStringLiteral("C&ancelar"));

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Valor:"), this), 0, 0);
    campos->addWidget(VlrReceber, 0, 1);
    campos->addWidget(LbPrazo, 1, 0);
    campos->addWidget(CodPrazoRec, 1, 1);
    campos->addWidget(MostraPrazoRec, 1, 2);
    campos->addWidget(BtInfParc, 2, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(LbServidorOnline);
    botoes->addStretch();
    botoes->addWidget(btOkReceber);
    botoes->addWidget(btCancReceber);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(LbParcinform);
    tudo->addLayout(campos);
    tudo->addLayout(botoes);

    connect(btOkReceber, &QPushButton::clicked, this, &TFEncReceber::Ok);
    connect(btCancReceber, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtInfParc, &QPushButton::clicked, this, &TFEncReceber::BtInfParcClick);
    // Raised by typing only, so a code that PreparaContrato or PrazoValido writes into the field
    // does not offer a new amount.
    connect(CodPrazoRec, &QLineEdit::textEdited, this, &TFEncReceber::CodigoMudou);
    connect(prazos_, &CodeLookupWidget::Escolhido, this, &TFEncReceber::CodigoMudou);
    DefineVerificacao(CodPrazoRec, [this] { return PrazoValido(); });

    // The terms are opened before the lookup is set up on them, and PreparaContrato comes last
    // because it searches the same list.
    DmPdvFisc()->AbreCondPag();
    prazos_->Configura(DmPdvFisc()->ConfiguraLookupCondPag());
    PreparaContrato();
    VlrReceber->setFocus();
}

TFEncReceber::~TFEncReceber() = default;

// The closing record always holds its receivable.
TReceber& TFEncReceber::Receber() const
{
    return *ImpressoraFiscal()->Encerramento()->GetReceber();
}

// Chooses the starting state in order of priority: a contract first, then instalments typed by
// hand earlier, then the code stored in the receivable. With none of them the fields stay empty
// and free.
void TFEncReceber::PreparaContrato()
{
    TReceber& receber = Receber();
    QAbstractItemModel* lista = DmPdvFisc()->ConfiguraLookupCondPag().fonte;
    const auto contrato = lista ? ContratoDaLista(*lista) : std::nullopt;
    if (contrato) {
        const VencimentoContrato v = CalculaVencimentoContrato(*contrato, Relogio().Agora().date());
        // Kept for PodeConfirmar, which puts it on the first instalment; without a contract it
        // stays invalid and is ignored there.
        vencimentoContrato_ = v.data;
        LbParcinform->setText(v.texto);
        QFont fonte = LbParcinform->font();
        fonte.setPointSize(10);
        LbParcinform->setFont(fonte);
        LbParcinform->setStyleSheet(QStringLiteral("color: blue"));
        LbParcinform->setVisible(true);
        // The context counts in cents and the field in units: 12345 shows as 123.45.
        VlrReceber->SetValue(contexto_.remaining() / 100.0);
        for (QWidget* w : {static_cast<QWidget*>(LbPrazo), static_cast<QWidget*>(CodPrazoRec),
                           static_cast<QWidget*>(MostraPrazoRec)})
            w->setVisible(false);
        return;
    }
    const TColParcelas* parcelas = receber.GetParcelas();
    if (receber.GetDigitado() && parcelas && parcelas->Count() > 0) {
        MostraDigitado(true);
        VlrReceber->SetValue(receber.GetValor());
        return;
    }
    const QString codigo = receber.GetCondPag() ? receber.GetCondPag()->GetCodigo() : QString();
    if (!codigo.isEmpty()) {
        CodPrazoRec->setText(codigo);
        PrazoValido();
        // Restores the amount stored earlier rather than the current remainder.
        VlrReceber->SetValue(receber.GetValor());
    }
}

// Refused codes keep the operator in the field; an empty code drops the list down while
// the list can be used, and passes when the terms are hidden or locked.
bool TFEncReceber::PrazoValido()
{
    const QString codigo = CodPrazoRec->text().trimmed();
    if (!codigo.isEmpty()) {
        const auto cond = DmPdvFisc()->BuscaCondPag(codigo);
        const QString encontrado = cond ? cond->GetCodigo() : QString();
        if (encontrado.isEmpty()) {
            Alerta(QStringLiteral("Prazo não cadastrado."));
            return false;
        }
        // Replaces what was typed with the code as the record has it.
        CodPrazoRec->setText(encontrado);
        return true;
    }
    // isHidden looks at the widget's own setting, whereas isVisible would also be false while the
    // dialog itself is not yet on screen.
    if (MostraPrazoRec->isHidden() || !MostraPrazoRec->isEnabled())
        return true;
    return !prazos_->Enter();
}

// A code offers the remaining amount (no code, none) while the amount is still empty or the
// dialog's own offer: an amount the operator gave is never replaced behind their back.
void TFEncReceber::CodigoMudou(const QString& codigo)
{
    // With 50.00 remaining, a first code offers 50.00 and clearing the code takes it back to 0. If
    // the operator changes the amount to 30.00, it no longer equals oferta_ and later codes leave
    // it alone.
    const qint64 atual = EmCentavos(VlrReceber->Value());
    if (atual != 0 && atual != oferta_)
        return;
    oferta_ = codigo.trimmed().isEmpty() ? 0 : contexto_.remaining();
    VlrReceber->SetValue(oferta_ / 100.0);
}

// Nothing is written to the receivable until the amount, the customer's debts and the credit limit
// have passed.
bool TFEncReceber::PodeConfirmar()
{
    const double valor = VlrReceber->Value();
    if (valor < 0) {
        Erro(QStringLiteral("Valor não pode ser inferior a zero."));
        VlrReceber->setFocus();
        return false;
    }
    if (!VerificaDebitoCliente() || !ConfereLimiteCredito(CodClienteVenda(), valor))
        return false;
    TReceber& receber = Receber();
    // Typed instalments were already stored by BtInfParcClick; generating them here would replace
    // the operator's own.
    if (!receber.GetDigitado()) {
        auto cond = DmPdvFisc()->BuscaCondPag(CodPrazoRec->text().trimmed());
        // An unknown or empty code, as in the contract case, still gets an empty TCondPag, because
        // other methods here use the terms without testing for null.
        receber.SetCondPag(cond ? std::move(cond) : std::make_unique<TCondPag>());
        receber.SetValor(ArredondaDecimais(2, valor));
        receber.SetCodCliente(CodClienteVenda());
        // GeraParcelas receives only the movement date, so the terms and the amount have to be in
        // the receivable before it runs.
        receber.GeraParcelas(ImpressoraFiscal()->DataMovimento());
        // Must follow GeraParcelas, since it overwrites the due date of an instalment that has
        // just been generated.
        if (vencimentoContrato_.isValid() && receber.GetParcelas()->Count() > 0)
            receber.GetParcelas()->GetItem(0)->SetDtVencimento(
                vencimentoContrato_.toString(QStringLiteral("dd/MM/yyyy")));
    }
    return true;
}

// Hands the receivable itself to the instalment dialog. On OK the typed total and interest replace
// the coded terms; on cancel the flag is dropped and the fields are released again.
void TFEncReceber::BtInfParcClick()
{
    TReceber& receber = Receber();
    double total = 0;
    double juros = 0;
    TFInfParcelas parcelas(receber, contexto_.remaining(), this);
    if (parcelas.InformaParcelas(total, juros)) {
        receber.SetDigitado(true);
        // The terms no longer come from a code, so none may stay for PreparaContrato to look up at
        // the next opening.
        receber.GetCondPag()->SetCodigo(QString());
        receber.SetValor(total);
        receber.GetCondPag()->SetAcrescimo(juros);
        receber.SetCodCliente(CodClienteVenda());
        VlrReceber->SetValue(total);
        MostraDigitado(true);
    } else {
        receber.SetDigitado(false);
        VlrReceber->SetValue(receber.GetValor());
        MostraDigitado(false);
    }
    btOkReceber->setFocus();
}

// While typed instalments stand, the amount, the terms and Cancelar are locked. BtInfParc stays
// enabled as the way back: cancelling the instalment dialog unlocks them.
void TFEncReceber::MostraDigitado(bool digitado)
{
    for (QWidget* w : {static_cast<QWidget*>(CodPrazoRec), static_cast<QWidget*>(MostraPrazoRec),
                       static_cast<QWidget*>(VlrReceber), static_cast<QWidget*>(btCancReceber)})
        w->setEnabled(!digitado);
    // Set each time because PreparaContrato may have put the contract's text in this label.
    LbParcinform->setText(QStringLiteral("Parcelas informadas manualmente."));
    LbParcinform->setVisible(digitado);
}

void TFEncReceber::done(int resultado)
{
    MostraPrazoRec->hidePopup();
    PosDialog::done(resultado);
}

void TFEncReceber::showEvent(QShowEvent* evento)
{
    // Read at each showing, so the label reflects the server's state at that moment and not when
    // the dialog was built.
    MostraStatusServidor(*Funcoes(), LbServidorOnline);
    PosDialog::showEvent(evento);
}

// On OK the amount comes from the receivable and not from the field, so the caller gets the
// rounded or hand-typed total that was stored, in cents.
qint64 TFEncReceber::InformaReceber()
{
    const bool ok = Executa();
    TReceber& receber = Receber();
    if (ok)
        return EmCentavos(receber.GetValor());
    // A receivable given up has no hand-typed instalments either, so the next opening
    // starts with the terms free.
    receber.Limpa();
    receber.SetDigitado(false);
    receber.GetCondPag()->SetAcrescimo(0);
    return 0;
}
