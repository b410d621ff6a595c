// Under AgruparVendas "S" every coupon of the day was added to one sale order per PDV and
// day; the cancellation takes this coupon's share back out of its header, items and
// billing. A coupon that never finished its closing was never added, so only its own
// rows are cancelled.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "data/sql/CancelaCupom.h"
#include "data/sql/kit/Finalizacao.h"
#include "data/sql/kit/Quantidade.h"

#include <cmath>

namespace sql {

namespace {

const QString kErroPedido = QStringLiteral("Ocorreu um erro ao tentar cancelar o Pedido:\n");

// Binds the three keys that name the day's order in PedidoC and PedidoI. The customer is the
// ClienteAv setting, not the coupon's own customer, because one order gathers the coupons of
// different buyers. A statement that uses this must hold all three parameters.
void DefinePedidoDiario(Consulta& q, const ChavesCupom& c)
{
    q.DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    q.DefineTexto(QStringLiteral("PCodPedido"), CodigoPedidoVenda(c));
    q.DefineTexto(QStringLiteral("PCodCliente"), ParamsEcf()->ClienteAv());
}

} // namespace

// The closing is read before any step changes it, so the later subtractions work from the amounts
// as they stood. The stock and the closing row are handled for any coupon that has a closing row;
// the day's order is touched only when that row was finalised.
void CancelamentoCupom::CancelaDiario()
{
    TEncerramento enc;
    bool finalizado = false;
    // A coupon without a closing row was never added to the day's order: it only gets its
    // row, cancelled.
    if (!LeEncerramentoDiario(enc, finalizado)) {
        CancelaEncerramento();
        return;
    }
    // Goes first because it throws when the load is already built; the stock, the closing and the
    // order are then still untouched.
    CancelaEntrega();
    EstornaEstoque(QStringLiteral("Ocorreu um erro ao tentar voltar o Estoque:\n"));
    CancelaEncerramento();
    MarcaPedidoImportadoAberto();
    // Amounts of an unfinished coupon never entered the order, so subtracting them would take
    // value away from the other coupons of the day.
    if (finalizado) {
        SubtraiPedidoDiario(enc);
        SubtraiItensDiario();
        SubtraiEncefatDiario(enc);
    }
    PassosComuns();
}

// Every amount column the closing wrote; false when the coupon has no closing row.
bool CancelamentoCupom::LeEncerramentoDiario(TEncerramento& enc, bool& finalizado)
{
    auto q = dm_.CriaQuery(QStringLiteral(
        "select Flag, vlracrescimo, vlrdesconto, vlrdinheiro, vlrcheque, vlrchpredatado, vlrreceber, vlrconvenio, "
        "vlrticket, vlrcredito, vlrcartao, vlrtroco, vlrFinanceira, vlrFinLiq, vlrcartafrete, CodCliente from Encerra "
        "where CodEmpresa = :PCodEmpresa and Pdv = :PPdv and Cupom = :PCupom"));
    DefineChaves(*q, cupom_.chaves);
    ComContexto(kErroPedido, [&] { q->Abre(); });
    // On false, enc and finalizado keep the caller's values.
    if (q->Eof())
        return false;
    auto valor = [&q](const char* nome) { return q->CampoPorNome(QLatin1String(nome)).Double(); };
    // Having a row and being finalised are separate answers: a row with Flag "N" returns true with
    // finalizado false, and CancelaDiario then skips the three subtractions.
    finalizado = q->CampoPorNome(QStringLiteral("Flag")).Texto() == u"S";
    enc.SetVlrDinheiro(valor("vlrdinheiro"));
    enc.SetVlrCheque(valor("vlrcheque"));
    enc.SetVlrChPreDatado(valor("vlrchpredatado"));
    enc.SetVlrReceber(valor("vlrreceber"));
    enc.SetVlrConvenio(valor("vlrconvenio"));
    enc.SetVlrTicket(valor("vlrticket"));
    enc.SetVlrCredito(valor("vlrcredito"));
    enc.SetVlrCartao(valor("vlrcartao"));
    enc.SetVlrTroco(valor("vlrtroco"));
    enc.SetVlrFinanceira(valor("vlrFinanceira"));
    enc.SetVlrFinLiq(valor("vlrFinLiq"));
    enc.SetVlrCartaFrete(valor("vlrcartafrete"));
    // Surcharge and discount become one signed figure: a surcharge of 2.00 and a discount of 5.00
    // give -3.00. SubtraiPedidoDiario gets its two amounts back through DescontoVenda and
    // AcrescimoVenda.
    enc.SetAjuste(valor("vlracrescimo") - valor("vlrdesconto"));
    return true;
}

// The subtraction is done inside the update, on the stored values, so the header is not read
// first. With TOTALPEDIDO at 500.00 and a coupon of 120.00, 380.00 stays. COALESCE makes a null
// column count as zero; without it the result would stay null.
void CancelamentoCupom::SubtraiPedidoDiario(const TEncerramento& enc)
{
    ComContexto(kErroPedido + QStringLiteral("Ocorreu um erro durante o Cancelamento do Pedido:"), [&] {
        Executa(
            QStringLiteral("update PedidoC set DESCONTOVLR = COALESCE(DESCONTOVLR, 0) - :PDesconto, VLRACRESCIMO = "
                           "COALESCE(VLRACRESCIMO, 0) - :PAcrescimo, TOTALPEDIDO = COALESCE(TOTALPEDIDO, 0) - :PTotal "
                           "where CodEmpresa = :PCodEmpresa and TipoPedido = '56' and CodPedido = :PCodPedido and "
                           "CodCliente = :PCodCliente"),
            [&](Consulta& q) {
                DefinePedidoDiario(q, cupom_.chaves);
                q.DefineDouble(QStringLiteral("PDesconto"), DescontoVenda(enc));
                q.DefineDouble(QStringLiteral("PAcrescimo"), AcrescimoVenda(enc));
                q.DefineDouble(QStringLiteral("PTotal"), enc.TotalPagamentos());
            });
    });
}

// A row whose quantity reaches zero goes; the others keep the weighted price of what is
// left. Product, grade and serial number name the row in both statements.
void CancelamentoCupom::SubtraiItensDiario()
{
    // A coupon without an item list has nothing to take out of PedidoI.
    if (!cupom_.itens)
        return;
    // COALESCE lets a row stored with a null serial number be compared as empty text; a plain
    // comparison with null would never match.
    const QString chave = QStringLiteral(" where CodEmpresa = :PCodEmpresa and TipoPedido = '56' and CodPedido = "
                                         ":PCodPedido and CodCliente = :PCodCliente and CodProd = :PCodProd and "
                                         "CodGrade = :PCodGrade and COALESCE(NumSerie, '') = :PNumSerie");
    for (int i = 0; i < cupom_.itens->NumeroItens(); ++i) {
        const TProduto& item = *cupom_.itens->GetItem(i);
        if (item.GetCancelado())
            continue;
        auto define = [&](Consulta& q) {
            DefinePedidoDiario(q, cupom_.chaves);
            q.DefineTexto(QStringLiteral("PCodProd"), item.GetCodProd());
            q.DefineTexto(QStringLiteral("PCodGrade"), item.GetCodGrade());
            q.DefineTexto(QStringLiteral("PNumSerie"), item.GetSerial() ? item.GetSerial()->GetNumSerie() : QString());
            // The same converted quantity feeds the comparison that picks the statement and the
            // subtraction itself, so the two cannot disagree.
            q.DefineDouble(QStringLiteral("PQuantidade"), QuantidadeGravada(item.GetQuantidade()));
        };
        ComContexto(kErroPedido + QStringLiteral("Ocorreu um erro durante a exclusão do item do pedido:"), [&] {
            // The delete must come before the update. With 4 in the row and 2 in the coupon,
            // updating first would leave 2, and the delete would then match that remainder and
            // remove it. The tolerance of 0.0001 absorbs floating point noise in the comparison.
            Executa(QStringLiteral("delete from PedidoI") + chave
                        + QStringLiteral(" and Abs(Quantidade - Cast(:PQuantidade As Double Precision)) <= 0.0001"),
                    define);
            // Takes the coupon's value out of the row's value and divides by what is left: 10 at
            // 5.00 less 4 at 6.50 gives (50 - 26) / 6 = 4.00. The condition on the difference also
            // keeps the divisor away from zero. The formula needs the quantity from before the
            // subtraction.
            Executa(QStringLiteral("update PedidoI set PrecoUnit = ((Quantidade * PrecoUnit) - (:PQuantidade * "
                                   ":PPrecoUnit)) / (Quantidade - :PQuantidade), Quantidade = Round(Quantidade - "
                                   ":PQuantidade, 3), QtdeUnidPadrao = Round(QtdeUnidPadrao - :PQuantidade, 3)")
                        + chave
                        + QStringLiteral(" and Abs(Quantidade - Cast(:PQuantidade As Double Precision)) > 0.0001"),
                    [&](Consulta& q) {
                        define(q);
                        q.DefineDouble(QStringLiteral("PPrecoUnit"), item.GetPrecoBase());
                    });
        });
    }
}

void CancelamentoCupom::SubtraiEncefatDiario(const TEncerramento& enc)
{
    QStringList atribuicoes{QStringLiteral("DT_MOVIMENTO = :PDtMovimento")};
    // The same list builds the SQL text and binds the parameters below, so each ":P" name in the
    // text has its value.
    const auto valores = ValoresEncefat(enc);
    for (const ValorEncefat& v : valores)
        atribuicoes << QStringLiteral("%1 = COALESCE(%1, 0) - :P%1").arg(QLatin1String(v.coluna));
    ComContexto(QStringLiteral("Ocorreu um erro ao tentar cancelar a Encefat:\n"), [&] {
        Executa(
            QStringLiteral("update Encefat set ") + atribuicoes.join(QStringLiteral(", "))
                + QStringLiteral(" where CodEmpresa = :PCodEmpresa and TipoPedido = '56' and CodPedido = :PCodPedido"),
            [&](Consulta& q) {
                // Bound by hand because this where clause has no customer; DefinePedidoDiario
                // would also bind PCodCliente, which the statement lacks.
                q.DefineTexto(QStringLiteral("PCodEmpresa"), cupom_.chaves.empresa);
                q.DefineTexto(QStringLiteral("PCodPedido"), CodigoPedidoVenda(cupom_.chaves));
                q.DefineData(QStringLiteral("PDtMovimento"), cupom_.chaves.movimento);
                for (const ValorEncefat& v : valores)
                    q.DefineDouble(QStringLiteral("P") + QLatin1String(v.coluna), v.valor);
            });
    });
}

} // namespace sql
