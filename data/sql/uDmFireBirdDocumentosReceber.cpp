// Receivable documents of a finalised coupon: the sale's instalments, and the agreement
// and card instalments with their fee, their agreement rows and their cash postings.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classEncerramento.h"
#include "data/sql/DocumentoReceber.h"
#include "data/sql/kit/Finalizacao.h"

namespace {

// This gate covers the sale's instalments, agreements and cards alike. Without an operation type,
// or with a value other than S, none of the three writes documents or adds to the settled amounts.
bool GeraRec(const TEncerramento& enc)
{
    return enc.GetTipoOperacao() && enc.GetTipoOperacao()->GetGeraRec() == u"S";
}

// With the setting at 2, an instalment settled on the spot leaves no receivable rows and counts
// just in the amounts meant for cash.
bool SoCaixa()
{
    return ParamsEcf()->ParaCad.LiquidarDocAVistaRec == u"2";
}

// Writes one agreement's or card's instalments; answers the amount settled on the spot
// (before the fee) and whether its last instalment was settled.
struct Liquidado {
    // Gross sum of the settled instalments, which becomes the value of the cash posting.
    double valor = 0;
    bool ultima = false;
};

// Agreements and cards share this routine; cartao changes just the remark and the link type. It
// writes the receivable rows and leaves the cash posting to the caller, which needs the returned
// sum for it. Without an instalment list it returns zero and false, so the caller posts nothing.
Liquidado GravaParcelasConvenio(TDmFireBird& dm, const sql::Finalizacao& f, const TConvenio& conv, bool cartao)
{
    Liquidado resultado;
    const TColParcelas* parcelas = conv.GetParcelas();
    if (!parcelas)
        return resultado;
    const QString contaVista = f.params->ParaFat.CtaCxaVdVista;
    const QString conta = conv.GetContaCaixa();
    // The count runs from 1 because n becomes part of the document code, while the list itself is
    // indexed from 0.
    for (int n = 1; n <= parcelas->Count(); ++n) {
        const TParc& parc = *parcelas->GetItem(n - 1);
        sql::DocumentoReceber d;
        d.empresa = sql::EmpresaReceber();
        d.tipoDocto = f.params->ParamEcf.TpDocRecPad;
        d.codDocto = sql::CodigoDocumento(conv.GetDocumento(), n);
        d.codCliente = conv.GetCodCliente();
        d.vencimento = sql::DataDeTexto(parc.GetDtVencimento());
        d.valor = parc.GetValor();
        d.valorEntrada = d.valor;
        d.liquidado = sql::LiquidaNaHora(d.vencimento, f.chaves.movimento);
        resultado.ultima = d.liquidado;
        // The sum has to be taken before the skip below; otherwise instalments that go to cash
        // alone would be missing from the cash posting.
        if (d.liquidado)
            resultado.valor += d.valor;
        if (d.liquidado && SoCaixa())
            continue;
        // The fee is a percentage of the instalment: 200.00 at 3 gives a fee of 6.00 and a paid
        // and net value of 194.00, while valorEntrada keeps the full 200.00.
        const double taxa = d.valor * conv.GetPercDesconto() / 100.0;
        d.valorDesc = ArredondaDecimais(2, taxa);
        d.valorPago = d.valor - taxa;
        d.valorLiquido = d.valor - taxa;
        d.contaEntrada = conta;
        // An empty account is replaced by the cash-sale account for the settlement. An open
        // instalment keeps the agreement's own account in contaDocumento, even when that is empty.
        d.contaLiquidacao = conta.isEmpty() ? contaVista : conta;
        d.contaDocumento = d.liquidado ? d.contaLiquidacao : conta;
        d.observacao = cartao ? QString() : QStringLiteral("Ref. venda para matricula: ") + conv.GetMatricula();
        d.taxaRetencao = ArredondaDecimais(2, conv.GetPercDesconto());
        d.codVinculo = conv.GetCodConvenio();
        // The link type tells the origins apart: S for a card, A for an agreement, and N for the
        // plain instalments of GravaReceber.
        d.tipoVinculo = cartao ? QStringLiteral("S") : QStringLiteral("A");
        // An open instalment gets one movement, with the flag off. A settled one gets a second
        // movement from the same data with the flag on.
        sql::InsereMovirec(dm, f, d, false);
        if (d.liquidado)
            sql::InsereMovirec(dm, f, d, true);
        sql::InsereDocuRec(dm, f, d);
    }
    return resultado;
}

} // namespace

// Prefixes the code with the selling company when another company holds the receivables, so that
// equal coupon numbers of two companies do not collide. Company 02 selling for 01 turns 123 into
// 02/123; when both are the same it stays 123.
void TDmFireBird::MontaCodigoDocumento(const QString& base, const QString& empresa, const QString& empresaReceber,
                                       QString& codigo)
{
    codigo = empresa == empresaReceber ? base : empresa + QLatin1Char('/') + base;
}

// Writes the sale's own instalments, without a fee. It makes no cash posting: the settled amounts
// gather in vlrVendaVista_, which is added to and not cleared here, so running it twice on one
// object doubles them.
void TDmFireBird::GravaReceber()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TReceber* receber = f.enc->GetReceber();
    if (!GeraRec(*f.enc) || !receber || !receber->GetParcelas())
        return;
    const TColParcelas& parcelas = *receber->GetParcelas();
    const TParamsEcf& p = *f.params;
    for (int n = 1; n <= parcelas.Count(); ++n) {
        const TParc& parc = *parcelas.GetItem(n - 1);
        sql::DocumentoReceber d;
        d.empresa = sql::EmpresaReceber();
        d.tipoDocto = p.ParamEcf.TpDocRecPad;
        d.codDocto = sql::CodigoDocumento(sql::DocumentoCupom(f.chaves), n);
        d.codCliente = f.cliente;
        d.vencimento = sql::DataDeTexto(parc.GetDtVencimento());
        d.valor = parc.GetValor();
        d.valorEntrada = d.valor;
        d.liquidado = sql::LiquidaNaHora(d.vencimento, f.chaves.movimento);
        if (d.liquidado) {
            // Added before the skip, so the total also holds the instalments that leave no
            // receivable rows.
            vlrVendaVista_ += d.valor;
            if (SoCaixa())
                continue;
        }
        d.valorPago = d.valor;
        d.valorLiquido = d.valor;
        d.contaEntrada = p.ParamEcf.ContaCxaPrazo;
        d.contaLiquidacao = p.ParaFat.CtaCxaVdVista;
        // A settled instalment is filed under the cash-sale account, an open one under the account
        // for credit sales.
        d.contaDocumento = d.liquidado ? d.contaLiquidacao : d.contaEntrada;
        d.tipoVinculo = QStringLiteral("N");
        sql::InsereDocuRec(*this, f, d);
        sql::InsereMovirec(*this, f, d, false);
        if (d.liquidado)
            sql::InsereMovirec(*this, f, d, true);
    }
}

// Each posting carries what its own agreement settled, so several agreements settled in
// one sale are not counted twice.
void TDmFireBird::GravaConvenios()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TColConvenios* convenios = f.enc->GetConvenios();
    if (!GeraRec(*f.enc) || !convenios)
        return;
    for (int i = 0; i < convenios->Count(); ++i) {
        const TConvenio& conv = *convenios->GetItem(i);
        // The instalments go in before the cash posting because the posting changes the current
        // order number. Swapping the two would put this agreement's documents under another
        // number.
        const Liquidado liquidado = GravaParcelasConvenio(*this, f, conv, false);
        if (liquidado.ultima)
            GravaCaixaConvenio(conv.GetContaCaixa(), liquidado.valor);
    }
    if (f.params->ParamEcf.AgruparVendas != u"N")
        return;
    // The agreement rows come in a pass of their own, after all the documents and postings. They
    // carry the agreement's whole value, whether or not its instalments were settled.
    for (int i = 0; i < convenios->Count(); ++i) {
        const TConvenio& conv = *convenios->GetItem(i);
        GravaConvEnceFat(f.chaves.empresa, QStringLiteral("56"), conv.GetVlrConvenio(), conv.GetNomeAssociado(),
                         conv.GetMatricula(), conv.GetCodConvenio(), f.codPedido);
    }
}

// Cards pass through the same instalment routine as agreements, with the card flag on. An amount
// settled on the spot goes to GravaCaixaCartao, which takes a new order number even when it finds
// no account.
void TDmFireBird::GravaCartoes()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TColCartoes* cartoes = f.enc->GetCartoes();
    if (!GeraRec(*f.enc) || !cartoes)
        return;
    for (int i = 0; i < cartoes->Count(); ++i) {
        const TCartao& cartao = *cartoes->GetItem(i);
        const Liquidado liquidado = GravaParcelasConvenio(*this, f, cartao, true);
        if (liquidado.ultima)
            GravaCaixaCartao(cartao.GetContaCaixa(), liquidado.valor);
        // A card has no member, so the name goes in empty and the card's position in the list
        // stands in for the registration. Two cards of the same agreement in one coupon are thus
        // told apart as 0 and 1.
        if (f.params->ParamEcf.AgruparVendas == u"N")
            GravaConvEnceFat(f.chaves.empresa, QStringLiteral("56"), cartao.GetVlrConvenio(), QString(),
                             QString::number(i), cartao.GetCodConvenio(), f.codPedido);
    }
}

// Inserts one agreement row. The name, registration and agreement code are neighbouring arguments
// of the same type, so the compiler will not notice if a caller swaps them.
void TDmFireBird::GravaConvEnceFat(const QString& empresa, const QString& tipoPedido, double valor,
                                   const QString& conveniado, const QString& matricula, const QString& convenio,
                                   const QString& codPedido)
{
    auto q =
        CriaQuery(QStringLiteral("insert into ConvEnceFat (CodEmpresa, TipoPedido, CodPedido, Convenio, Matricula, "
                                 "Conveniado, Valor) values (:PCodEmpresa, :PTipoPedido, :PCodPedido, :PConvenio, "
                                 ":PMatricula, :PConveniado, :PValor)"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    q->DefineTexto(QStringLiteral("PTipoPedido"), tipoPedido);
    q->DefineTexto(QStringLiteral("PCodPedido"), codPedido);
    q->DefineTexto(QStringLiteral("PConvenio"), convenio);
    q->DefineTexto(QStringLiteral("PMatricula"), matricula);
    q->DefineTexto(QStringLiteral("PConveniado"), conveniado);
    q->DefineDouble(QStringLiteral("PValor"), valor);
    try {
        q->Executa();
    } catch (const sql::ErroBanco& e) {
        // The error is raised again as the module's own type, which ends the caller's loop, so
        // later agreements or cards are not processed.
        throw ErroBancoDados(
            sql::ComSuporte(QStringLiteral("Ocorreu um erro durante a gravação da ConvEnceFat\n") + e.mensagem()));
    }
}
