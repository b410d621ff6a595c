/*
 * Places a quote's freight and formats the quote for the step log. RateiaFrete tries the service
 * item first, then the surcharge or the spread over item prices, and changes the quote and the
 * item list in place. LinhasLogOrcamento only reads the quote, so it shows the discount and
 * surcharge as they stand when it is called.
 */
#include "closing/importacoes/ImportacaoOrcamento.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classDAV.h"
#include "core/registros/classProduto.h"

namespace {

// False means nothing was changed, so the caller can still place the freight another way.
bool FreteComoItem(TOrcamento& orcamento, TColProdutos& itens, const TParamsEcf& params, TDmPdvFisc& banco,
                   const TFuncoesVorpane& funcoes)
{
    const QString codigo = params.ParamEcf.CodServicoFrete;
    if (codigo.isEmpty() || orcamento.GetFrete() <= 0)
        return false;
    std::unique_ptr<TProduto> servico = banco.BuscaProduto(codigo);
    if (!servico)
        return false;
    // Must come before the freight item joins the list, or the percentage would also discount the
    // freight. With items of 200.00, 10% and a fixed discount of 5.00, the quote ends with 25.00
    // and no percentage.
    orcamento.SetDesconto(funcoes.AjustaDecimais(2, itens.TotalLiquido() * orcamento.GetPercDesconto() / 100)
                          + orcamento.GetDesconto());
    orcamento.SetPercDesconto(0);
    servico->SetQuantidade(1);
    servico->SetPreco(funcoes.AjustaValor(orcamento.GetFrete()));
    servico->SetVlrDesc(0);
    itens.AdicionaItem(std::move(servico));
    return true;
}

QString Coluna(const QString& mascara, double valor, int largura)
{
    return FormataMascaraBr(mascara, valor).rightJustified(largura, QLatin1Char(' '));
}

} // namespace

void RateiaFrete(TOrcamento& orcamento, TColProdutos& itens, const TParamsEcf& params, TDmPdvFisc& banco,
                 const TFuncoesVorpane& funcoes)
{
    const double frete = orcamento.GetFrete();
    // Nothing to place: the prices stay exactly as the back office gave them.
    if (frete == 0)
        return;
    if (FreteComoItem(orcamento, itens, params, banco, funcoes))
        return;
    // Taken once before the loop, since each new price would alter the total that the shares are
    // measured by.
    const double total = itens.TotalLiquido();
    // A net total of zero or less gives no proportion to spread by.
    if (params.ParamEcf.RateiaFrete != QLatin1String("S") || total <= 0) {
        orcamento.SetTaxaServico(orcamento.GetTaxaServico() + frete);
        return;
    }
    for (int i = 0; i < itens.NumeroItens(); ++i) {
        TProduto& item = *itens.GetItem(i);
        const double quantidade = item.GetQuantidade();
        const double liquido = quantidade * item.GetPreco() - item.GetVlrDesc();
        // Freight 10.00 over a total of 100.00: an item of 2 units at 30.00 less 10.00 nets 50.00,
        // takes 5.00 of freight, and its unit price goes to 32.50 before AjustaValor.
        item.SetPreco(funcoes.AjustaValor(frete * (liquido / total) / quantidade + item.GetPreco()));
    }
}

QStringList LinhasLogOrcamento(const TOrcamento& o)
{
    const QString valor = QStringLiteral("###,#00.00");
    return {
        QStringLiteral("Importando Orçamento"),
        QStringLiteral("Dados Gerais"),
        QStringLiteral("Empresa - Nr. Orçamento - Cód. Cliente - Cód. Prazo - Forma Pagto - Tipo Venda"),
        QStringLiteral("  ") + o.GetCodEmpresa() + QStringLiteral("    -   ") + o.GetCodigo()
            + QStringLiteral("    -   ") + o.GetCodCliente() + QStringLiteral("   -    ") + o.GetCodPrazo()
            + QStringLiteral("     -      ") + o.GetCodForma() + QStringLiteral("     -    ") + o.GetCodTVenda(),
        QStringLiteral("Dados Financeiros"),
        QStringLiteral("Total Orçamento - Valor Frete - Acréscimo - Desc. Vlr - Desc. Perc"),
        QStringLiteral("  ") + Coluna(QStringLiteral("###,###,##0.00"), o.GetTotal(), 10) + QStringLiteral("    -  ")
            + Coluna(valor, o.GetFrete(), 9) + QStringLiteral("  -  ") + Coluna(valor, o.GetTaxaServico(), 6)
            + QStringLiteral("   -  ") + Coluna(valor, o.GetDesconto(), 6) + QStringLiteral("   -   ")
            + Coluna(valor, o.GetPercDesconto(), 6) + QStringLiteral("%"),
    };
}
