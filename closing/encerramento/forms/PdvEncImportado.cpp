// The closing screen over an imported quote or order: the customer, salesmen, discount and
// payments that the back office fixed, checked against what the printer can register.
#include "closing/encerramento/forms/PdvEnc.h"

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

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// The DAV's card payments may sit this far below what remains and still count as paying it.
constexpr qint64 kToleranciaCartoes = 3;

// A null document and one whose code is only spaces both count as absent, so the loaders leave the
// screen alone.
bool Presente(const TDAV* dav)
{
    return dav && !dav->GetCodigo().trimmed().isEmpty();
}

bool SemCodigoNoEcf(TFormaPagtoEcf forma)
{
    return ImpressoraFiscal()->FormaPagto(forma).codigo.isEmpty();
}

// A percentage; a missing term adds 0, so the two terms of a quote can be summed without testing
// either.
double AumentoPreco(const TCondPag* condicao)
{
    return condicao ? condicao->GetAcrescimo() : 0;
}

} // namespace

void TFPdvEnc::CarregaOrcamento()
{
    TOrcamento* orcamento = Enc().GetOrcamento();
    if (!Presente(orcamento))
        return;
    TDmPdvFisc& banco = *DmPdvFisc();
    CodCliente->setText(orcamento->GetCodCliente());
    // Stored before the receivable is generated, because GeraReceber takes the customer's code
    // from the closing. The visible check and the locking come later, in TravaImportado.
    Enc().SetCliente(banco.BuscaCliente(orcamento->GetCodCliente()));
    // Cash is the one amount field that AlteraEstadoCampo never disables, so the focus survives
    // the locking that follows.
    faixas_[Meio::DIN].campo->setFocus();
    vendedor1_.codigo->setText(orcamento->GetCodVendedor());
    if (!orcamento->GetPagamentosCarregados())
        banco.CarregaPagamentosOrcamento(Enc());
    // Both terms raise the price; the receivable keeps the second one looked up.
    std::unique_ptr<TCondPag> prazo2 = banco.BuscaCondPag(orcamento->GetCodPrazo2());
    std::unique_ptr<TCondPag> prazo = banco.BuscaCondPag(orcamento->GetCodPrazo());
    // Summed before the first term is moved into the receivable; after the move its pointer is
    // null and would count as 0.
    const double aumento = AumentoPreco(prazo2.get()) + AumentoPreco(prazo.get());
    if (TReceber* receber = Enc().GetReceber())
        receber->SetCondPag(std::move(prazo));
    const double total = modelo_.valores.totalPagar / 100.0;
    // Negative is a discount, positive a surcharge. For a total of 100.00, a discount of 5.00, 10
    // percent off and a service charge of 2.00, this gives -(5 + 10 - 2) = -13.00.
    double descAcre =
        -(orcamento->GetDesconto() + total * orcamento->GetPercDesconto() / 100 - orcamento->GetTaxaServico());
    // The terms raise the already discounted price. With -13.00 and an increase of 4 percent:
    // 87.00 * 1.04 - 100.00 = -9.52.
    descAcre = (total + descAcre) * (1 + aumento / 100) - total;
    // Joins what the screen already holds: the surcharge of cards approved at an earlier opening.
    DefineDescAcre(modelo_.valores.descAcreFinal + EmCentavos(descAcre));
    EdtObservacao->setText(orcamento->GetObservacao());
    if (!ValoresDoPedido())
        GeraReceberOrcamento();
    TravaImportado(false);
}

void TFPdvEnc::CarregaPedido()
{
    const TPedido* pedido = Enc().GetPedido();
    if (!Presente(pedido))
        return;
    CodCliente->setText(pedido->GetCodCliente());
    Enc().SetCliente(DmPdvFisc()->BuscaCliente(pedido->GetCodCliente()));
    faixas_[Meio::DIN].campo->setFocus();
    vendedor1_.codigo->setText(pedido->GetCodVendedor());
    vendedor2_.codigo->setText(pedido->GetCodVendedor2());
    const double total = modelo_.valores.totalPagar / 100.0;
    // Freight takes the place of the quote's service charge, and no term raises the price. For a
    // total of 200.00, a discount of 10.00, 5 percent off and freight of 15.00, -(10 + 10 - 15)
    // adds -5.00.
    DefineDescAcre(
        modelo_.valores.descAcreFinal
        + EmCentavos(-(pedido->GetDesconto() + total * pedido->GetPercDesconto() / 100 - pedido->GetFrete())));
    // Kept with the exchange credit, so the credit dialog's answer adds to it, not over it.
    const qint64 credito = EmCentavos(pedido->GetDescontoCredito());
    creditoImportado_ += credito;
    // Must precede ValoresDoPedido, which takes the credit already on the screen as the base for
    // the loaded amount.
    DefineValor(&ClosingModel::Valores::credito, modelo_.valores.credito + credito);
    EdtObservacao->setText(pedido->GetObservacao());
    DmPdvFisc()->CarregaPagamentosPedido(Enc());
    if (!ValoresDoPedido())
        GeraReceberPedido();
    TravaImportado(true);
}

// Steps 8 to 10 of the quote and 6 to 7 of the order: the customer locked, the salesmen too
// once they pass, and only cash left when the term may not change.
void TFPdvEnc::TravaImportado(bool vendedor2)
{
    // A blank code skips the check, which would otherwise open the customer search. An unknown one
    // closes the screen through a queued call, so the rejection runs from the event loop and not
    // in the middle of the loading.
    if (!CodCliente->text().trimmed().isEmpty() && !ConfereCliente()) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    AlteraEstadoCampo(false, ShapeCliente, CodCliente, LbCliente);
    // isVisibleTo answers correctly even before the dialog is shown. A salesman who is asked for
    // and fails the check leaves the field open, so the operator can still choose one.
    if (vendedor1_.titulo->isVisibleTo(this) && !ConfereVendedor())
        return;
    vendedor1_.codigo->setEnabled(false);
    if (vendedor2) {
        if (vendedor2_.titulo->isVisibleTo(this) && !ConfereVendedor2())
            return;
        vendedor2_.codigo->setEnabled(false);
    }
    // The restriction applies only when the loaded or generated payment uses the receivable or
    // cash.
    const bool pagaReceberOuDinheiro = modelo_.valores.receber > 0 || modelo_.valores.dinheiro > 0;
    if (ParamsEcf()->ParamEcf.AlterarPrazo != QLatin1String("S") && pagaReceberOuDinheiro)
        RestringeFormaPagto(QStringLiteral("Dinheiro"));
    QCoreApplication::processEvents();
}

// Copies the loaded payments to the screen, withdraws those the printer has no code for, and tells
// whether the rest covers the sale. On false the callers generate the payment from the term.
bool TFPdvEnc::ValoresDoPedido()
{
    using V = ClosingModel::Valores;
    TEncerramento& enc = Enc();
    // Each row ties a model amount to its value in the closing, its printer form and the name
    // shown in the warning.
    const struct {
        qint64 V::*membro;
        double valor;
        TFormaPagtoEcf forma;
        const char* nome;
    } meios[] = {
        {&V::receber, enc.GetVlrReceber(), fpReceber, "Receber"},
        {&V::cheque, enc.GetVlrCheque(), fpCheque, "Cheque"},
        {&V::preDatado, enc.GetVlrChPreDatado(), fpPredatado, "Cheque Pré-Datado"},
        {&V::convenio, enc.GetVlrConvenio(), fpConvenio, "Convênio"},
        {&V::financeira, enc.GetVlrFinLiq(), fpFinanceira, "Financeira"},
        {&V::dinheiro, enc.GetVlrDinheiro(), fpDinheiro, "Dinheiro"},
        // Cards the network already approved in this sale are what the card field holds.
        {&V::cartao, enc.GetCartoes()->Vazia() ? enc.GetVlrCartao() : enc.GetCartoes()->Total(), fpCartao, "Cartão"},
        {&V::credito, enc.GetVlrCredito(), fpCredito, "Crédito"},
    };
    for (const auto& m : meios) {
        // The credit field already holds the imported credit, and the agreement field the
        // benefit card's agreement, which the loaded amounts join.
        const qint64 base = m.membro == &V::credito    ? modelo_.valores.credito
                            : m.membro == &V::convenio ? beneficioNaTela_
                                                       : 0;
        DefineValor(m.membro, base + EmCentavos(m.valor));
        if (m.valor <= 0 || !SemCodigoNoEcf(m.forma))
            continue;
        Informa(QStringLiteral("No fechamento do pedido foi utilizado a forma de pagamento ")
                + QString::fromUtf8(m.nome) + QStringLiteral("\rPorém a mesma não está configurada no ECF!"));
        // Back to the base, not to zero: with 3000 centavos of credit on the screen and 2000
        // loaded, a refused credit returns from 5000 to 3000. Refused cheques also lose their
        // list, so they do not outlive the amount.
        DefineValor(m.membro, base);
        if (m.membro == &V::cheque && enc.GetCheques())
            enc.GetCheques()->Limpa();
    }
    const TColCartoes* cartoes = enc.GetCartoesImportados();
    const qint64 cartoesDav = cartoes ? EmCentavos(cartoes->Total()) : 0;
    // Imported cards are not in the card field, so their total is taken off here. With cards of
    // 5000 centavos, a remainder of 5003 counts as paid and 5004 does not.
    return modelo_.Calcula().restante - cartoesDav <= kToleranciaCartoes;
}

void TFPdvEnc::GeraReceberOrcamento()
{
    // Reads the quote without a null test, so it may run only after Presente accepted it; the
    // order's version below has the same condition.
    GeraReceber(Enc().GetOrcamento()->GetCodPrazo(), true);
}

void TFPdvEnc::GeraReceberPedido()
{
    GeraReceber(Enc().GetPedido()->GetCodPrazo(), false);
}

void TFPdvEnc::GeraReceber(const QString& codPrazo, bool orcamento)
{
    if (codPrazo.isEmpty())
        return;
    // In centavos, with the adjustment's sign kept: 10000 and -952 give 9048. The adjustment must
    // therefore be defined before this runs.
    const qint64 valor = modelo_.valores.totalPagar + modelo_.valores.descAcreFinal;
    // These two codes mean payment in cash: the whole value goes to the cash field and no
    // instalments are made.
    if (codPrazo == QLatin1String("000") || codPrazo == QLatin1String("00")) {
        DefineValor(&ClosingModel::Valores::dinheiro, valor);
        if (orcamento)
            DefineValor(&ClosingModel::Valores::receber, 0);
        return;
    }
    TEncerramento& enc = Enc();
    TReceber* receber = enc.GetReceber();
    // The order matters: the customer's debts are checked only when there is a receivable to fill
    // and the closing is not a quick one.
    if (!receber || config_.encerramentoRapido || !VerificaDebitoCliente())
        return;
    const QString cliente = enc.GetCliente() ? enc.GetCliente()->GetCodCliente() : QString();
    if (!ConfereLimiteCredito(cliente, modelo_.valores.receber / 100.0))
        return;
    receber->SetCondPag(DmPdvFisc()->BuscaCondPag(codPrazo));
    receber->SetCodCliente(cliente);
    // A term that was not found, or has no code, stops here, before the receivable's amount is
    // changed on the screen.
    if (!receber->GetCondPag() || receber->GetCondPag()->GetCodigo().isEmpty())
        return;
    // An order keeps a receivable amount already loaded; a quote's is replaced by the full value.
    if (orcamento || modelo_.valores.receber == 0)
        DefineValor(&ClosingModel::Valores::receber, valor);
    receber->SetValor(valor / 100.0);
    // Comes last, once the term, customer and value are set. The date passed is the printer's
    // movement date, not the computer's clock.
    receber->GeraParcelas(ImpressoraFiscal()->DataMovimento());
}

void TFPdvEnc::RestringeFormaPagto(const QString& nomeMeio)
{
    static const std::pair<const char*, Meio> meios[] = {
        {"DINHEIRO", Meio::DIN},   {"CHEQUE", Meio::CHE},     {"RECEBER", Meio::REC},    {"CARTAO", Meio::CAR},
        {"TICKET", Meio::TIC},     {"CONVENIO", Meio::CON},   {"FINANCEIRA", Meio::FIN}, {"CREDITO", Meio::CRE},
        {"CARTAFRETE", Meio::CFR}, {"CHEQUETROCO", Meio::CHT}};
    // Upper case lets "Dinheiro" match its key. A name outside the table would match no row and
    // disable every panel listed.
    const QString nome = nomeMeio.toUpper();
    for (const auto& [chave, meio] : meios) {
        if (nome == QLatin1String(chave))
            continue;
        Faixa& f = faixas_[meio];
        AlteraEstadoCampo(false, nullptr, f.campo, f.total);
        if (f.campo2)
            AlteraEstadoCampo(false, nullptr, f.campo2, nullptr);
        f.painel->setEnabled(false);
    }
}

void TFPdvEnc::VerificaCartoesPedido()
{
    TEncerramento& enc = Enc();
    if (enc.GetCodCartaoImportado().isEmpty())
        return;
    const TColCartoes* cartoes = enc.GetCartoesImportados();
    // Several cards need the operator, so the card panel is opened for them. The timer below
    // starts for a single card too.
    if (cartoes && cartoes->Count() > 1) {
        Informa(QStringLiteral("Atenção.\rPedido faturado com múltiplos cartões TEF!"));
        faixas_[Meio::CAR].painel->setEnabled(true);
    }
    Timer1->start();
}

QString TFPdvEnc::RedeCartaoImportado() const
{
    const TEncerramento& enc = Enc();
    const TColCartoes* cartoes = enc.GetCartoesImportados();
    // With two or more imported cards one code cannot stand for them all, so the answer is empty;
    // with none or one, it is the imported code.
    return !cartoes || cartoes->Count() < 2 ? enc.GetCodCartaoImportado() : QString();
}
