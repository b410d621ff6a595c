/*
 * Gathers the data shared by the steps that finalise a coupon, and holds the small rules those
 * steps apply to the closing record. DadosFinalizacao reads the printer, the settings and the
 * logged operator into one structure; the other functions derive amounts, dates and codes from
 * their arguments alone. The structure borrows enc and params, so it must not outlive them.
 */
#include "data/sql/kit/Finalizacao.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"

namespace sql {

Finalizacao DadosFinalizacao()
{
    TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    if (!enc)
        throw ErroBancoDados(QStringLiteral("Não há dados de encerramento do cupom."));
    Finalizacao f;
    // The keys come first: the order code and the origin below are both built from them.
    f.chaves = ChavesDoCupom();
    f.codPedido = CodigoPedidoVenda(f.chaves);
    f.origem = QStringLiteral("56") + DocumentoCupom(f.chaves);
    f.enc = enc;
    f.params = ParamsEcf();
    f.cliente = ClienteDaVenda();
    f.clientePedido = f.params->ParamEcf.AgruparVendas == u"S" ? f.params->ClienteAv() : f.cliente;
    // A sale without a salesman or a logged operator is accepted, and leaves the code or user
    // empty.
    f.vendedor = enc->GetVendedor() ? enc->GetVendedor()->GetCodVendedor() : QString();
    const TOperador* operador = ControlePDV() ? ControlePDV()->GetOperador() : nullptr;
    f.usuario = operador ? operador->GetNomeUsuario() : QString();
    return f;
}

bool AcimaDeZero(double valor)
{
    return EmCentavos(valor) > 0;
}

double DescontoVenda(const TEncerramento& enc)
{
    return enc.GetTipoAjuste() == u"D" ? enc.GetVlrAjuste() : 0.0;
}

double AcrescimoVenda(const TEncerramento& enc)
{
    // Any kind other than "D" counts as a surcharge, an empty one included.
    return enc.GetTipoAjuste() == u"D" ? 0.0 : enc.GetVlrAjuste();
}

std::vector<ValorEncefat> ValoresEncefat(const TEncerramento& enc)
{
    // Tickets have no column of their own here: 30,00 in cash and 20,00 in tickets give
    // VLRDINHEIRO 50,00.
    return {{"VLRDESCONTO", DescontoVenda(enc)},   {"VLRACRESCIMO", AcrescimoVenda(enc)},
            {"VLRCHEQUE", enc.GetVlrCheque()},     {"VLRCHPREDATADO", enc.GetVlrChPreDatado()},
            {"VLRCONVENIO", enc.GetVlrConvenio()}, {"VLRDINHEIRO", enc.GetVlrDinheiro() + enc.GetVlrTicket()},
            {"VLRTROCO", enc.GetVlrTroco()},       {"VLRRECEBER", enc.GetVlrReceber()},
            {"VLRCARTAO", enc.GetVlrCartao()},     {"VLRFINANC", enc.GetVlrFinanceira()},
            {"VLRFINLIQ", enc.GetVlrFinLiq()}};
}

QDate DataDeTexto(const QString& texto)
{
    const QString t = texto.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
        // Qt reads a two-digit year as 19yy. Years before 1950 move up a century: "25" becomes
        // 2025, while "50" stays 1950.
        if (d.isValid() && d.year() < 1950)
            d = d.addYears(100);
    }
    return d;
}

bool TemConvenios(const TEncerramento& enc)
{
    return enc.GetConvenios() && enc.GetConvenios()->Count() > 0;
}

bool TemCartoes(const TEncerramento& enc)
{
    return enc.GetCartoes() && enc.GetCartoes()->Count() > 0;
}

QString ConvenioVenda(const TEncerramento& enc)
{
    if (TemConvenios(enc))
        return enc.GetConvenios()->GetItem(0)->GetCodConvenio();
    if (TemCartoes(enc))
        return enc.GetCartoes()->GetItem(0)->GetCodConvenio();
    return {};
}

double PrecoLiquidoItem(const TProduto& item)
{
    // Avoids dividing by zero; the discount is then ignored.
    if (item.GetQuantidade() == 0)
        return item.GetPreco();
    // VlrDesc covers the whole line: 3 units at 10,00 with 1,50 off give 9,50 each.
    return item.GetPreco() - item.GetVlrDesc() / item.GetQuantidade();
}

QString ComSuporte(const QString& texto)
{
    return texto + QStringLiteral("\nEntre em contato com o suporte!");
}

} // namespace sql
