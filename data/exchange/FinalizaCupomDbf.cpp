/*
 * Turns one finished coupon into rows of the back office's tables. Executa drives it: it checks
 * the instalments, works out the cash total in cents, then runs the writing steps one by one over
 * the same TDmDBF, reading the payments from enc_ and the coupon's keys from cupom_. The steps
 * share two running sums: GravaCheques adds to caixaCheque_ and GravaReceber hands caixa_ to the
 * receivables, so both must run before LancaCaixa posts them. An imported order makes several
 * steps stand down, and parameters switch others off.
 */
#include "data/exchange/FinalizaCupomDbf.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/IControleVenda.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "core/registros/classVendedor.h"
#include "data/exchange/ColunasDbf.h"
#include "data/exchange/CupomDbf.h"
#include "data/exchange/LivroCaixa.h"
#include "data/exchange/LotesDbf.h"
#include "data/exchange/PedidoVendaDbf.h"
#include "data/exchange/RateioCupom.h"
#include "data/exchange/ReceberDbf.h"
#include "data/exchange/RegistroSaidasDbf.h"
#include "data/exchange/TabelaAberta.h"
#include "data/exchange/uDmDBF.h"

namespace {

// Text that LeDataBr refuses becomes an invalid QVariant, so a badly typed date doesn't by itself
// stop the closing. Other exceptions still pass through.
QVariant Data(const QString& texto)
{
    try {
        return LeDataBr(texto);
    } catch (const ErroConversao&) {
        return QVariant();
    }
}

// Gives an empty name when there is no sale control or no operator, so a cash entry can still be
// built.
QString UsuarioLogado()
{
    const TOperador* operador = ControleVenda() ? ControleVenda()->GetOperador() : nullptr;
    return operador ? operador->GetNomeUsuario() : QString();
}

// Counts the complete pairs from 1 upwards and stops at the first gap. With VLRPARC1 to VLRPARC6
// but DTPARC1 to DTPARC5 only, the answer is 5.
int ParcelasNaTabela(TTabelaAberta& encerra)
{
    int m = 0;
    while (encerra.TemColuna(QStringLiteral("VLRPARC%1").arg(m + 1))
           && encerra.TemColuna(QStringLiteral("DTPARC%1").arg(m + 1)))
        ++m;
    return m;
}

} // namespace

// Falls back to the ClienteAv parameter when the closing has no customer or one with an empty
// code. The closing row, the cheques, the sale order and the cash entries all take the customer
// from here, so they agree.
QString TFinalizaCupomDbf::Cliente() const
{
    const TCliente* c = enc_.GetCliente();
    return c && !c->GetCodCliente().isEmpty() ? c->GetCodCliente() : ParamsEcf()->ClienteAv();
}

QString TFinalizaCupomDbf::CodPrazo() const
{
    const TReceber* r = enc_.GetReceber();
    // Cash with nothing left to receive is coded "00", even if a receivable object exists.
    // Otherwise the code comes from the receivable's payment terms, and is empty when there are
    // none.
    if (EmCentavos(enc_.GetVlrReceber()) == 0 && EmCentavos(enc_.GetVlrDinheiro()) > 0)
        return QStringLiteral("00");
    return r && r->GetCondPag() ? r->GetCondPag()->GetCodigo() : QString();
}

// Tells whether the coupon came from an order. The lots step asks this alone, while the
// receivables and the cash entries also require the PediPDV column in Paramet before they stand
// down.
bool TFinalizaCupomDbf::PedidoImportado() const
{
    return TemCodigo(enc_.GetPedido());
}

// Every instalment typed by hand has its pair of columns, or the closing is refused before
// anything is written: a dropped instalment would be money nobody collects.
void TFinalizaCupomDbf::ConfereParcelas() const
{
    const TReceber* r = enc_.GetReceber();
    // Only instalments typed by hand are copied into the numbered columns by GravaEncerramento, so
    // other receivables have nothing to count here.
    if (!r || !r->GetDigitado() || !r->GetParcelas())
        return;
    const int n = r->GetParcelas()->Count();
    const int m = ParcelasNaTabela(*dm_.TabelaEncerra());
    if (n > m)
        throw ErroBancoDados(
            QStringLiteral("O cupom tem %1 parcelas e a tabela Encerra só comporta %2.").arg(n).arg(m));
}

void TFinalizaCupomDbf::GravaEncerramento()
{
    // With no Encerra row for this coupon nothing is written here, and Executa goes on to the next
    // step.
    if (!LocalizaEncerra(dm_, cupom_.pdv, cupom_.coo))
        return;
    // The ownership test reads the row the cursor has just reached, so it must follow the search
    // directly. A row already closed, or one of another coupon, raises before any value is
    // written.
    if (const TDonoCupomDbf dono = DonoEncerraAtual(dm_); dono.fechado || !dono.DoCupom(cupom_))
        throw ErroBancoDados(dono.MotivoRecusa(cupom_));
    // The row number is kept because the search in the sales table and the second search below
    // come between this check and the write.
    const quint32 linha = dm_.TabelaEncerra()->Cursor().registro().numero;
    const TVendedor* vendedor = enc_.GetVendedor();
    dbf::Valores v = {{QStringLiteral("CODCLIENTE"), Cliente()},
                      {QStringLiteral("VLRCHEQUE"), enc_.GetVlrCheque()},
                      {QStringLiteral("VLRCHPRE"), enc_.GetVlrChPreDatado()},
                      {QStringLiteral("VLRCONVEN"), enc_.GetVlrConvenio()},
                      {QStringLiteral("VLRTICKET"), enc_.GetVlrTicket()},
                      {QStringLiteral("VLRDINHEIR"), enc_.GetVlrDinheiro()},
                      {QStringLiteral("VLRCARTAO"), enc_.GetVlrCartao()},
                      {QStringLiteral("VLRRECEBER"), enc_.GetVlrReceber()},
                      {QStringLiteral("OBSERVACAO"), enc_.GetObservacao()},
                      {QStringLiteral("CODPRAZO"), CodPrazo()},
                      {QStringLiteral("TROCO"), enc_.GetVlrTroco()},
                      {QStringLiteral("CODVEND"), vendedor ? vendedor->GetCodVendedor() : QString()},
                      {QStringLiteral("FLAG"), QStringLiteral("S")}};
    // The row has room for one agreement, so only the first of the list is recorded.
    if (enc_.GetConvenios() && enc_.GetConvenios()->Count() > 0)
        v.append({QStringLiteral("CONVENIO"), enc_.GetConvenios()->GetItem(0)->GetCodConvenio()});
    if (enc_.GetCartoes() && enc_.GetCartoes()->Count() > 0) {
        // Likewise only the first card fills the card columns; GravaReceber is where every card is
        // handled.
        const TCartao& c = *enc_.GetCartoes()->GetCartao(0);
        v.append({{QStringLiteral("PRAZOCAR"), c.GetCondPag() ? c.GetCondPag()->GetCodigo() : QString()},
                  {QStringLiteral("CLIENCAR"), c.GetCodCliente()},
                  {QStringLiteral("CARDADMIN"), c.GetCodConvenio()},
                  {QStringLiteral("NUMTRANS"), c.GetIdentificacao()},
                  {QStringLiteral("NOMEREDE"), c.GetRede()},
                  {QStringLiteral("DTTRANSTEF"), Data(c.GetData())},
                  {QStringLiteral("HRTRANSTEF"), c.GetHora()},
                  {QStringLiteral("FINALIZAC"), c.GetFinalizacao()},
                  {QStringLiteral("NUMCARTAO"), c.GetMatricula().left(8)},
                  {QStringLiteral("DOCTEF"), c.GetNsuDocumento()},
                  {QStringLiteral("BANDEIRA"), c.GetTipoTef() == 1 ? QStringLiteral("GRV") : QStringLiteral("GTC")}});
    }
    // An adjustment that is not a discount goes to ACRESCIMO in the closing row. A discount takes
    // the other path below and lands in DESCONTO of the sales row, so 5.00 of type "D" leaves
    // ACRESCIMO out of the update.
    if (enc_.GetTipoAjuste() != u"D")
        v.append({QStringLiteral("ACRESCIMO"), enc_.GetVlrAjuste()});
    const TReceber* r = enc_.GetReceber();
    if (r && r->GetDigitado() && r->GetParcelas()) {
        // Columns count from 1 and the list from 0: instalment 1 is item 0 and fills VLRPARC1 and
        // DTPARC1. ConfereParcelas has already made sure that each pair exists.
        for (int n = 1; n <= r->GetParcelas()->Count(); ++n) {
            const TParc& p = *r->GetParcelas()->GetItem(n - 1);
            v.append({{QStringLiteral("VLRPARC%1").arg(n), p.GetValor()},
                      {QStringLiteral("DTPARC%1").arg(n), Data(p.GetDtVencimento())}});
        }
    }
    // The discount is written only when a sales row of the coupon is found.
    if (enc_.GetTipoAjuste() == u"D" && LocalizaItemVenda(dm_, cupom_.pdv, cupom_.coo))
        dm_.AlteraRegistro(*dm_.TabelaVendas(), {{QStringLiteral("DESCONTO"), enc_.GetVlrAjuste()}});
    LocalizaEncerra(dm_, cupom_.pdv, cupom_.coo);
    // Going back by number makes the update hit the very row whose owner was checked above,
    // wherever the search stopped.
    dm_.TabelaEncerra()->Cursor().VaiPara(linha);
    dm_.AlteraRegistro(*dm_.TabelaEncerra(), v);
}

void TFinalizaCupomDbf::GravaFarmaciaPopularCupom()
{
    const TParamsEcf& p = *ParamsEcf();
    const TFarmaciaPopular* fp = FarmaciaPopular();
    // All three are needed: the control switched on, the programme's data present and a patient's
    // CPF filled in.
    if (!p.ParaCad.ControlaFarmaciaPopular || !fp || fp->CpfPaciente.isEmpty())
        return;
    // An unreadable prescription date becomes a null QDate here, because an invalid QVariant
    // converts to one.
    const QDate receita = Data(fp->DataReceita).toDate();
    dm_.GravaFarmaciaPopular(p.LocalConfig.CODEMPRESA, cupom_.pdv, cupom_.coo, fp->CpfPaciente, fp->CrmMedico, fp->Uf,
                             fp->NumeroAutorizacao, fp->NomePaciente, QStringLiteral("N"), receita);
    const TColProdutos& itens = *ColProdutos();
    for (int i = 0; i < itens.NumeroItens(); ++i) {
        const TProduto& item = *itens.GetItem(i);
        if (!item.GetFarmaciaPopular() || item.GetCancelado())
            continue;
        // The item number is the position in the coupon, from 0, padded to three digits. Skipped
        // items still use up theirs: if the first and third items qualify, they are written as
        // "000" and "002".
        dm_.GravaItemFarmaciaPopular(p.LocalConfig.CODEMPRESA, cupom_.pdv, cupom_.coo,
                                     QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), item.GetCodProd(),
                                     item.GetCodGrade(), int(item.GetQtdeAutorizadaFP()), item.GetPosologia(),
                                     item.GetVlrMinisterioFP(), item.GetVlrPacienteFP());
    }
}

// Writes the till and the coupon number into the imported order. It needs the PediPDV column in
// Paramet, and an order that is not found in PedidoC is left alone without an error.
void TFinalizaCupomDbf::VinculaPedidoImportado()
{
    if (!dm_.ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("PediPDV")) || !PedidoImportado())
        return;
    TTabelaAberta& pedidoC = dm_.TabelaObrigatoria(QStringLiteral("PedidoC"));
    pedidoC.AtivaTag(QStringLiteral("PedidoC1"));
    dbf::CursorDbf& c = pedidoC.Cursor();
    if (c.Busca(c.ChaveDasColunas({{QStringLiteral("CODPEDIDO"), enc_.GetPedido()->GetCodigo()}})))
        dm_.AlteraRegistro(pedidoC, {{QStringLiteral("PDV"), cupom_.pdv}, {QStringLiteral("CUPOM"), cupom_.coo}});
}

void TFinalizaCupomDbf::GravaCheques()
{
    const TParamsEcf& p = *ParamsEcf();
    // Cheques are recorded only when the quick closing is off ("N") and the spot and post-dated
    // amounts together exceed zero cents.
    if (p.ParamEcf.EncerramentoRapido != u"N" || EmCentavos(enc_.GetVlrCheque() + enc_.GetVlrChPreDatado()) <= 0
        || !enc_.GetCheques())
        return;
    TTabelaAberta& preTerc = dm_.TabelaObrigatoria(QStringLiteral("PreTerc"));
    const TVendedor* vendedor = enc_.GetVendedor();
    const QString historico = QStringLiteral("REF. A PDV FISCAL ") + cupom_.pdvCurto + cupom_.coo
                              + QStringLiteral(" DO DIA ") + cupom_.data.toString(QStringLiteral("dd/MM/yyyy"));
    for (int i = 0; i < enc_.GetCheques()->Count(); ++i) {
        const TCheque& ch = *enc_.GetCheques()->GetCheque(i);
        dm_.IncluiRegistro(preTerc, {{QStringLiteral("DATAEMIS"), Data(ch.GetDtEmissao())},
                                     {QStringLiteral("DATAENTR"), Data(ch.GetDtEntrada())},
                                     {QStringLiteral("NOMBANCO"), ch.GetBanco()},
                                     {QStringLiteral("CODAGEN"), ch.GetAgencia() + ch.GetDigAgencia()},
                                     {QStringLiteral("CONTA"), ch.GetConta() + ch.GetDigConta()},
                                     {QStringLiteral("NUMCHEQUE"), ch.GetNumCheque() + ch.GetDigCheque()},
                                     {QStringLiteral("VLRCHEQUE"), ch.GetValor()},
                                     {QStringLiteral("HISTORICO"), historico},
                                     {QStringLiteral("SACADO"), ch.GetCliente()},
                                     {QStringLiteral("CODCLIE"), Cliente()},
                                     {QStringLiteral("CODMOEDA"), QStringLiteral("01")},
                                     {QStringLiteral("VENDEDOR"), vendedor ? vendedor->GetCodVendedor() : QString()},
                                     {QStringLiteral("NUMAUTOR"), ch.GetNumAutorizacao()}});
        // Only spot cheques count towards caixaCheque_, and only with GerarCXAPre at "S". Two spot
        // cheques of 30.00 and 20.00 plus a post-dated one of 40.00 make 5000 cents, not 9000.
        if (p.ParamEcf.GerarCXAPre == u"S" && ch.GetTipo() == QLatin1String(TCheque::AVista))
            caixaCheque_ += EmCentavos(ch.GetValor());
    }
}

void TFinalizaCupomDbf::BaixaLotes()
{
    TLotesDbf lotes(dm_, cupom_);
    // A coupon from an imported order takes nothing from the lots here, whether or not Paramet has
    // the PediPDV column.
    if (!lotes.Ativo() || PedidoImportado())
        return;
    const TColProdutos& itens = *ColProdutos();
    for (int i = 0; i < itens.NumeroItens(); ++i) {
        const TProduto& item = *itens.GetItem(i);
        // Lot control is skipped only on an explicit "N"; a product with that field blank still
        // goes through the lots.
        if (item.GetCancelado() || item.GetTipoProd() == u"S" || item.GetControleLote() == u"N")
            continue;
        lotes.BaixaLotes(item.GetCodProd(), item.GetQuantidade());
    }
}

void TFinalizaCupomDbf::GravaRegistroSaidas()
{
    TRegistroSaidasDbf livro(dm_, cupom_);
    if (!livro.Existe())
        return;
    const TColProdutos& itens = *ColProdutos();
    const TFuncoesVorpane& f = *Funcoes();
    // The first pass must finish before any row is added, because ParteDoAjuste needs the total of
    // the whole coupon for each item. Cancelled items are left out of both passes, so they neither
    // weigh in the total nor take a part of the adjustment.
    qint64 totalCupom = 0;
    for (int i = 0; i < itens.NumeroItens(); ++i) {
        if (!itens.GetItem(i)->GetCancelado())
            totalCupom += EmCentavos(itens.GetItem(i)->GetTotalItem(f));
    }
    const qint64 ajuste = EmCentavos(enc_.GetVlrAjuste());
    const bool desconto = enc_.GetTipoAjuste() == u"D";
    for (int i = 0; i < itens.NumeroItens(); ++i) {
        const TProduto& item = *itens.GetItem(i);
        if (item.GetCancelado())
            continue;
        const qint64 total = EmCentavos(item.GetTotalItem(f));
        // Each item is added under its own tax code and rate, with its part of the adjustment
        // already in the amount.
        livro.Soma(
            {item.GetCodAliquota(), item.GetAliquota(), total + ParteDoAjuste(ajuste, desconto, total, totalCupom)}, 1);
    }
}

void TFinalizaCupomDbf::GravaReceber()
{
    const TParamsEcf& p = *ParamsEcf();
    // Nothing is recorded with the quick closing on, nor for an imported order when Paramet has
    // the PediPDV column.
    if (p.ParamEcf.EncerramentoRapido != u"N"
        || (dm_.ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("PediPDV")) && PedidoImportado()))
        return;
    TReceberDbf receber(dm_, cupom_);
    const TColConvenios* convenios = enc_.GetConvenios();
    const TConvenio* convenio = convenios && convenios->Count() > 0 ? convenios->GetItem(0) : nullptr;
    // One note serves every receivable of the coupon: when there is an agreement, its registration
    // number also appears on the notes of the cards and of the amount on terms.
    const QString observacao = convenio
                                   ? QStringLiteral("Referente a venda para a matricula: ") + convenio->GetMatricula()
                                   : QStringLiteral("Referente ao Cupom ") + cupom_.coo;
    // Each receivable may name its own customer; an empty code falls back to the coupon's.
    const auto cliente = [&](const TReceber& r) { return r.GetCodCliente().isEmpty() ? Cliente() : r.GetCodCliente(); };
    if (const TReceber* r = enc_.GetReceber(); r && EmCentavos(enc_.GetVlrReceber()) > 0)
        receber.GravaReceber(*r, cliente(*r), 0, observacao, caixa_);
    if (convenio)
        receber.GravaReceber(*convenio, cliente(*convenio), 0, observacao, caixa_);
    if (const TColCartoes* cartoes = enc_.GetCartoes()) {
        // The index is passed along to tell the cards of one coupon apart; the receivable and the
        // agreement above both use 0.
        for (int i = 0; i < cartoes->Count(); ++i)
            receber.GravaReceber(*cartoes->GetCartao(i), cliente(*cartoes->GetCartao(i)), i, observacao, caixa_);
    }
}

void TFinalizaCupomDbf::FaturaOrcamento()
{
    // The quote is marked only when ImpOrcFechado is "N" and the closing carries a quote with a
    // code. A code not found in OrcCabe changes nothing.
    if (ParamsEcf()->ParamEcf.ImpOrcFechado != u"N" || !TemCodigo(enc_.GetOrcamento()))
        return;
    TTabelaAberta& orcCabe = dm_.TabelaObrigatoria(QStringLiteral("OrcCabe"));
    orcCabe.AtivaTag(QStringLiteral("OrcCabe1"));
    dbf::CursorDbf& c = orcCabe.Cursor();
    if (c.Busca(c.ChaveDasColunas({{QStringLiteral("CODORC"), enc_.GetOrcamento()->GetCodigo()}})))
        dm_.AlteraRegistro(orcCabe, {{QStringLiteral("FATURADO"), true}});
}

void TFinalizaCupomDbf::LancaCaixa()
{
    if (dm_.ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("PediPDV")) && PedidoImportado())
        return;
    const TParamsEcf& p = *ParamsEcf();
    // No cash entry at all without the sales account: the back office has nowhere to post it.
    if (p.ParaFat.CtaCxaVdVista.trimmed().isEmpty())
        return;
    // One record serves the three entries: the shared fields are filled once, then only the
    // account and the amount change before each call. TLivroCaixa drops an entry with a blank
    // account or an amount not above zero, so no test is repeated here.
    TLancamentoCaixa l;
    l.filial = dm_.FilialCaixa();
    l.dataLan = cupom_.data;
    l.historico = QStringLiteral("Ref. ao Cupom ") + cupom_.pdvCurto + cupom_.coo;
    l.documento = cupom_.documento;
    l.cliente = Cliente();
    l.usuario = UsuarioLogado();
    TLivroCaixa caixa(dm_);
    l.conta = p.ParaFat.CtaCxaVdVista;
    l.valor = Reais(caixa_);
    caixa.LancaEntradaCaixa(l);
    l.conta = p.ParaFat.CtaCxaVdPre;
    l.valor = Reais(caixaCheque_);
    caixa.LancaEntradaCaixa(l);
    l.conta = p.ParamEcf.ContaCxaTrocoCheque;
    // The change given on cheques leaves the cash, so it is posted as an outgoing amount on its
    // own account.
    l.valor = enc_.CalculaTrocoCheque();
    caixa.LancaSaidaTrocoCheque(l);
}

void TFinalizaCupomDbf::Executa()
{
    // This must stay first: it raises while nothing has been written yet.
    ConfereParcelas();
    // Cash plus tickets less change, in cents: 50.00 in cash, 10.00 in tickets and 5.00 of change
    // give 5000 + 1000 - 500 = 5500.
    caixa_ = EmCentavos(enc_.GetVlrDinheiro()) + EmCentavos(enc_.GetVlrTicket()) - EmCentavos(enc_.GetVlrTroco());
    caixaCheque_ = 0;
    GravaEncerramento();
    GravaFarmaciaPopularCupom();
    VinculaPedidoImportado();
    GravaCheques();
    // Unless AtualizaEst is "S" the closing ends here, so the sale order, lots, output book,
    // receivables, quote and cash entries are all left out.
    if (ParamsEcf()->ParamEcf.AtualizaEst != u"S")
        return;
    dm_.AtualizaClienteMvGeral();
    TPedidoVendaDbf(dm_, cupom_).GravaPedidoVenda(enc_, Cliente(), CodPrazo());
    BaixaLotes();
    GravaRegistroSaidas();
    GravaReceber();
    FaturaOrcamento();
    // Last because it posts caixa_ and caixaCheque_, which the cheques and receivables steps work
    // with first.
    LancaCaixa();
}
