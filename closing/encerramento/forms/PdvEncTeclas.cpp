// The closing screen's keys and the actions of its panels: the checks a means needs
// before its dialog, the dialogs through the factory, and what each answer changes.
#include "closing/encerramento/forms/PdvEnc.h"

#include "closing/encerramento/PdvEncRegras.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

// Only events aimed at widgets of this window are handled. An open drop-down or a dialog is a
// window of its own, so its keys and focus changes go straight to the base filter and the closing
// keys do not act there. Returning true ends the delivery of the event; a break passes it on to
// the base.
bool TFPdvEnc::eventFilter(QObject* alvo, QEvent* evento)
{
    auto* widget = qobject_cast<QWidget*>(alvo);
    if (!widget || widget->window() != this)
        return PosDialog::eventFilter(alvo, evento);
    switch (evento->type()) {
    case QEvent::FocusIn:
        DestacaFoco(widget);
        break;
    // Losing focus because another window was activated or a popup opened is not leaving the
    // field. Without that test a dialog or a drop-down opening over the field would run CampoSaiu,
    // with its debt check and corrections, while the operator is still in it.
    case QEvent::FocusOut: {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        auto* campo = qobject_cast<TNumEdit*>(widget);
        if (campo && membros_.contains(campo) && motivo != Qt::ActiveWindowFocusReason
            && motivo != Qt::PopupFocusReason)
            CampoSaiu(campo);
        break;
    }
    case QEvent::ShortcutOverride: {
        // The screen's letters win over the captions' mnemonics, so each acts once, at once.
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Accepting the override makes Qt deliver the same key as an ordinary KeyPress instead of
        // a shortcut, and that press is what TrataTeclaEncerramento then acts on.
        if (ClassificaTeclaEncerramento(tecla->key(), tecla->modifiers()).acao != AcaoEncerramento::Nenhuma) {
            tecla->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        // While finalising runs every key is dropped, so nothing can start twice.
        if (finalizando_)
            return true;
        if (TrataTeclaEncerramento(static_cast<QKeyEvent*>(evento)))
            return true;
        break;
    default:
        break;
    }
    return PosDialog::eventFilter(alvo, evento);
}

// Returns true when the key was used up; false lets it travel on to the base filter and the
// focused widget.
bool TFPdvEnc::TrataTeclaEncerramento(QKeyEvent* tecla)
{
    // With a salesman list open, the key that normally moves to the next field is left to the
    // list, so it can pick a row instead of moving the focus away.
    const bool listaAberta = (vendedor1_.lista->view()->isVisible() || vendedor2_.lista->view()->isVisible());
    // Tested before the classification, so Up on this button keeps its ordinary effect whatever
    // the closing keys map it to.
    if (tecla->key() == Qt::Key_Up && focusWidget() == BtAlterarCliente)
        return false;
    const TeclaEncerramento t = ClassificaTeclaEncerramento(tecla->key(), tecla->modifiers());
    switch (t.acao) {
    case AcaoEncerramento::Nenhuma:
        return false;
    case AcaoEncerramento::Proximo:
        if (listaAberta)
            return false;
        focusNextChild();
        return true;
    case AcaoEncerramento::Observacao:
        EdtObservacao->setFocus();
        return true;
    case AcaoEncerramento::Limpar:
        // Going through click() means a disabled button ignores the key too, while the cases below
        // call their handlers directly.
        BtLimpar->click();
        return true;
    case AcaoEncerramento::Painel:
        PainelClick(t.meio);
        return true;
    case AcaoEncerramento::Desconto:
        BtDescClick();
        return true;
    case AcaoEncerramento::Acrescimo:
        BtAcresClick();
        return true;
    case AcaoEncerramento::Finalizar:
        BtFinalizarClick();
        return true;
    }
    return false;
}

void TFPdvEnc::PainelClick(Meio meio)
{
    Faixa& f = faixas_[meio];
    // A DAV paid by card opens the card dialog even where the panel is switched off.
    const bool cartaoDav = meio == Meio::CAR && !Enc().GetCodCartaoImportado().isEmpty();
    // The order matters: PreparaPainel may show a message or reopen the customer, so it is reached
    // only for a panel that is visible and usable.
    if (!f.painel->isVisible() || !(f.painel->isEnabled() || cartaoDav) || !PreparaPainel(meio))
        return;
    // With quick closing off, every means opens its dialog. With it on, only cash and the change
    // cheque do; the other means are typed straight into their field, except the freight letter,
    // which does nothing here.
    if (!config_.encerramentoRapido || meio == Meio::DIN || meio == Meio::CHT)
        return AbreDialogo(meio);
    if (meio == Meio::CFR || (meio == Meio::REC && !VerificaDebitoCliente()))
        return;
    // What is typed here enters the model through CampoAlterado, without a dialog; for a
    // receivable the customer's debt has been checked just before.
    f.campo->setFocus();
}

// The checks a means needs before its dialog: the salesman where the means pays for goods,
// and a customer other than the casual one where the sale becomes the customer's debt.
bool TFPdvEnc::PreparaPainel(Meio meio)
{
    switch (meio) {
    case Meio::DIN:
        return true;
    case Meio::REC:
    case Meio::CRE:
        if (VerificaClienteAvulso()) {
            Alerta(meio == Meio::REC ? QStringLiteral("Não é Permitido gerar contas a receber para Cliente Avulso!")
                                     : QStringLiteral("Você precisa informar o cliente para verificar o crédito!"));
            ReabreCliente();
            return false;
        }
        // A disabled customer field counts as settled; ConfereCliente is asked only while the
        // field can still be edited.
        return !CodCliente->isEnabled() || ConfereCliente();
    case Meio::CFR:
    case Meio::CHT:
        // The answer is not used here: being the casual customer does not by itself stop these
        // means, unlike the receivable and the credit above.
        VerificaClienteAvulso();
        return !CodCliente->isEnabled() || ConfereCliente();
    default:
        if (vendedor1_.codigo->isEnabled() && !ConfereVendedor())
            return false;
        VerificaClienteAvulso();
        return !CodCliente->isEnabled() || ConfereCliente();
    }
}

// Amounts are whole cents. The remaining amount is read before anything opens, so a dialog is
// offered what was still owed at that moment. Where a dialog answers with an amount, DefineValor
// stores it and refreshes the labels; tickets and receivables are handed the screen itself.
void TFPdvEnc::AbreDialogo(Meio meio)
{
    using namespace DialogosFechamento;
    const TFormaPagto* forma = Enc().GetFormaPagto();
    const qint64 restante = modelo_.Calcula().restante;
    switch (meio) {
    case Meio::DIN:
        return DefineValor(&ClosingModel::Valores::dinheiro, InformaDinheiro.Abre());
    case Meio::CHE:
        return AbreCheques();
    case Meio::REC:
        return AbreReceber();
    case Meio::CON:
        return AbreConvenios();
    case Meio::TIC:
        if (VerificaFormaPagto(QStringLiteral("Ticket"), forma && forma->GetTicket()))
            InformaTicket.Abre(*this);
        return;
    case Meio::CAR:
        return AbreCartoes();
    case Meio::FIN:
        if (VerificaFormaPagto(QStringLiteral("Finaceira"), forma && forma->GetFinanceira()))
            DefineValor(&ClosingModel::Valores::financeira, InformaFinanciamento.Abre(restante));
        return;
    case Meio::CRE:
        return AbreCreditos();
    case Meio::CFR:
        // The payment-form picker never allows freight letters.
        if (VerificaFormaPagto(QStringLiteral("CartaFrete"), false))
            DefineValor(&ClosingModel::Valores::cartaFrete, InformaCartasFrete.Abre(restante));
        return;
    case Meio::CHT:
        // This dialog is offered the change to give back, not the amount still owed, because the
        // cheque pays the customer.
        return DefineValor(&ClosingModel::Valores::chequeTroco, InformaChequesTroco.Abre(modelo_.Calcula().troco));
    }
}

bool TFPdvEnc::VerificaFormaPagto(const QString& nomeMeio, bool permitido)
{
    const TFormaPagto* forma = Enc().GetFormaPagto();
    // With no payment form chosen, every means is allowed. Callers pass "forma && ..." as the
    // permission, which is false for a null form, so this test has to come before the refusal.
    if (!forma || permitido)
        return true;
    Informa(QStringLiteral("A Forma de pagamento ") + forma->GetDescricao()
            + QStringLiteral(" não permite pagamento com ") + nomeMeio + QStringLiteral("!"));
    return false;
}

// True means the sale to this customer was refused and the message already shown, so callers just
// return. With the setting off, or no customer, nothing is refused.
bool TFPdvEnc::ClienteBloqueadoRecusado()
{
    if (!config_.bloqueiaClienteBloqueado || !Enc().GetCliente() || !Enc().GetCliente()->GetBloqueado())
        return false;
    Informa(QStringLiteral("Cliente Bloqueado"));
    return true;
}

void TFPdvEnc::AbreCheques()
{
    const TFormaPagto* forma = Enc().GetFormaPagto();
    if (ClienteBloqueadoRecusado() || !VerificaFormaPagto(QStringLiteral("Cheque"), forma && forma->GetCheque()))
        return;
    // A reference, not a copy: the comparison further down must see the amounts that the two
    // DefineValor calls have just stored.
    ClosingModel::Valores& v = modelo_.valores;
    const bool consultadoTef =
        DialogosFechamento::InformaCheques.Abre(v.cheque, v.preDatado, modelo_.Calcula().restante);
    const TColCheques& cheques = *Enc().GetCheques();
    DefineValor(&ClosingModel::Valores::preDatado, EmCentavos(cheques.TotalPredatado()));
    DefineValor(&ClosingModel::Valores::cheque, EmCentavos(cheques.TotalAVista()));
    // For example, a total of 10000 cents with cheques of 7000 and 5000 gives 10000 < 12000. The
    // final surcharge is not part of this test, so AplicaCreditoTrocoCheque still checks that
    // there really is change.
    if (v.totalPagar < v.cheque + v.preDatado)
        AplicaCreditoTrocoCheque();
    // Calculated again because the cheques, and perhaps the credit, changed it. The sale finishes
    // by itself only when the dialog reported a TEF consultation and nothing is left to pay.
    if (consultadoTef && modelo_.Calcula().restante == 0)
        BtFinalizarClick();
}

void TFPdvEnc::AplicaCreditoTrocoCheque()
{
    const qint64 troco = modelo_.Calcula().troco;
    if (troco <= 0)
        return;
    switch (config_.creditoTrocoCheque) {
    case CreditoTrocoCheque::Nenhum:
        return;
    case CreditoTrocoCheque::Pergunta:
        // The label can be quoted because the DefineValor calls before this refreshed it. A "no"
        // leaves the change as change.
        if (!Confirma(QStringLiteral("Gerar crédito no valor de R$") + LbTroco->text()
                      + QStringLiteral(" para o cliente ") + Enc().GetCliente()->GetNome() + QStringLiteral("? ")
                      + QStringLiteral("\r Se optar por não será gerado troco automaticamente!")))
            return;
        break;
    case CreditoTrocoCheque::Sempre:
        break;
    }
    // The conversion alters only the model; storing the same value again through DefineValor is
    // what brings the labels up to date.
    modelo_.TrocoEmCredito();
    DefineValor(&ClosingModel::Valores::creditoTrocoCheque, modelo_.valores.creditoTrocoCheque);
}

// The receivable's surcharge is part of the final surcharge only while that receivable
// stands: it is taken out before the dialog and the new one put in after.
void TFPdvEnc::AbreReceber()
{
    const TFormaPagto* forma = Enc().GetFormaPagto();
    if (ClienteBloqueadoRecusado() || !VerificaFormaPagto(QStringLiteral("Receber"), forma && forma->GetReceber()))
        return;
    TCondPag& cond = *Enc().GetReceber()->GetCondPag();
    // With a final surcharge of 500 cents, 200 of them from the old receivable, the dialog opens
    // over 300; if the new condition adds 350, the final surcharge ends at 650.
    DefineDescAcre(modelo_.valores.descAcreFinal - EmCentavos(cond.GetAcrescimo()));
    // Cleared before the dialog opens, so that the remaining amount it can ask the screen for does
    // not count the old receivable as already paid.
    DefineValor(&ClosingModel::Valores::receber, 0);
    DefineValor(&ClosingModel::Valores::receber, DialogosFechamento::InformaReceber.Abre(*this));
    // The condition is fetched again instead of reusing cond, so one replaced during the dialog is
    // the one counted.
    DefineDescAcre(modelo_.valores.descAcreFinal + EmCentavos(Enc().GetReceber()->GetCondPag()->GetAcrescimo()));
}

// Agreements may change item values, so the total to pay is read again.
void TFPdvEnc::AbreConvenios()
{
    const TFormaPagto* forma = Enc().GetFormaPagto();
    if (!VerificaFormaPagto(QStringLiteral("Convênio"), forma && forma->GetConvenio()))
        return;
    DefineValor(&ClosingModel::Valores::convenio,
                DialogosFechamento::InformaConvenios.Abre(modelo_.Calcula().restante));
    DefineValor(&ClosingModel::Valores::totalPagar, EmCentavos(DmPdvFisc()->RetornaTotalItens()));
}

// Cards approved in an earlier opening keep their surcharge in the final surcharge
// already: only what this opening added counts.
void TFPdvEnc::AbreCartoes()
{
    if (ParamsEcf()->Tef.TIPOTEF == 0) {
        Alerta(QStringLiteral("Venda com cartão não configurada!"));
        return;
    }
    const TFormaPagto* forma = Enc().GetFormaPagto();
    if (!VerificaFormaPagto(QStringLiteral("Cartão"), forma && forma->GetCartao()))
        return;
    const TColCartoes& cartoes = *Enc().GetCartoes();
    const qint64 acrescimoAntes = EmCentavos(cartoes.TotalAcrescimo());
    QString coo;
    ImpressoraFiscal()->RetornaCOO(coo);
    // Cleared just before the dialog because finishRestInCash sets it from inside. When it comes
    // back set, the finish has already run with its own card amount, and going on would store
    // another and finish again.
    fechouPeloCartao_ = false;
    DialogosFechamento::InformaCartoes.Abre(*this, coo, RedeCartaoImportado(), modelo_.Calcula().restante);
    if (cartoes.Vazia() || fechouPeloCartao_)
        return;
    DefineValor(&ClosingModel::Valores::cartao, EmCentavos(cartoes.Total()));
    // The card amount is replaced by the whole collection's total, but the surcharge moves only by
    // the difference: 150 cents before and 230 after raise the final surcharge by 80.
    DefineDescAcre(modelo_.valores.descAcreFinal + EmCentavos(cartoes.TotalAcrescimo()) - acrescimoAntes);
    if (modelo_.Calcula().restante == 0)
        BtFinalizarClick();
}

// The credit field holds the imported order's exchange credit plus what the dialog took
// from the customer's credits, never a sum over earlier openings.
void TFPdvEnc::AbreCreditos()
{
    const qint64 usado = DialogosFechamento::InformaCreditos.Abre(
        ControlePDV()->GetCodEmpresa(), CodCliente->text(), modelo_.valores.totalPagar, modelo_.Calcula().restante);
    // With 1000 cents imported and 2500 taken in the dialog the field holds 3500; opening it again
    // and taking 500 makes it 1500, not 4000.
    DefineValor(&ClosingModel::Valores::credito, creditoImportado_ + usado);
}
