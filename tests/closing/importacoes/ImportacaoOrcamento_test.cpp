// The quote's freight placed before its items reach the queue, and the step-log lines the
// import writes, on the fake database with seeded products.
#include "closing/importacoes/ImportacaoOrcamento.h"
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classDAV.h"
#include "core/registros/classProduto.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Checks what RateiaFrete does to a quote and its item list, and the text LinhasLogOrcamento
// builds from a quote. Freight ends in one of three places: spread over the item prices, added to
// the quote's surcharge, or appended as a service item, depending on two parameters and on what
// the database finds. The tests compare net line totals before and after, so a change in price or
// discount shows up equally.
#define T QStringLiteral

// The field order matters, as the case tables fill it by position: quantity, unit price, discount
// in money.
struct Item {
    double quantidade;
    double preco;
    double desconto;
};

class RateioFrete : public ::testing::Test {
protected:
    RateioFrete()
    {
        // The price of 99 is there to be replaced: the service item is expected to carry the
        // quote's freight instead. Any other code is unknown to this database.
        ambiente.banco().produtos[T("FRETE")] = [](TProduto& p) {
            p.SetCodProd(T("FRETE"));
            p.SetPreco(99);
        };
    }
    std::unique_ptr<TColProdutos> Itens(const QList<Item>& itens)
    {
        auto lista = std::make_unique<TColProdutos>();
        for (const Item& i : itens) {
            auto p = std::make_unique<TProduto>();
            p->SetQuantidade(i.quantidade);
            p->SetPreco(i.preco);
            p->SetVlrDesc(i.desconto);
            lista->AdicionaItem(std::move(p));
        }
        return lista;
    }
    // Net total of each line, quantity times price less discount, which is also the weight used to
    // share the freight.
    static QList<double> Totais(const TColProdutos& itens)
    {
        QList<double> totais;
        for (int i = 0; i < itens.NumeroItens(); ++i) {
            const TProduto& p = *itens.GetItem(i);
            totais << p.GetQuantidade() * p.GetPreco() - p.GetVlrDesc();
        }
        return totais;
    }

    SaleEnvironment ambiente;
};

TEST_F(RateioFrete, EspalhaSomaAoAcrescimoOuViraItem)
{
    // In the first row the lines are worth 30 and 2 x 35 = 70, so a freight of 10 splits into 3
    // and 7, giving 33 and 77. A discount of 10 on a price of 40 gives the same 30, so the shares
    // follow net values. Where nothing is spread, the surcharge goes from 1.5 to 11.5; a net total
    // of zero lands there too, as it offers no base for a share.
    const struct {
        const char* nome;
        QString rateia;
        QString servico;
        double frete;
        QList<Item> itens;
        QList<double> totais;
        double acrescimo;
    } casos[] = {
        {"rateado 30 e 70", T("S"), {}, 10, {{1, 30, 0}, {2, 35, 0}}, {33, 77}, 1.5},
        {"rateado com desconto no item", T("S"), {}, 10, {{1, 40, 10}, {1, 70, 0}}, {33, 77}, 1.5},
        {"frete zero mantém preços", T("S"), {}, 0, {{3, 3.333, 0}}, {9.999}, 1.5},
        {"sem rateio vai ao acréscimo", T("N"), {}, 10, {{1, 30, 0}}, {30}, 11.5},
        {"total líquido zero vai ao acréscimo", T("S"), {}, 10, {{1, 10, 10}}, {0}, 11.5},
        {"serviço desconhecido rateia", T("S"), T("NADA"), 10, {{1, 30, 0}, {2, 35, 0}}, {33, 77}, 1.5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ambiente.params().ParamEcf.RateiaFrete = c.rateia;
        ambiente.params().ParamEcf.CodServicoFrete = c.servico;
        TOrcamento orcamento;
        orcamento.SetFrete(c.frete);
        // A surcharge already present shows whether the freight is added to it or leaves it
        // untouched.
        orcamento.SetTaxaServico(1.5);
        auto itens = Itens(c.itens);
        RateiaFrete(orcamento, *itens, ambiente.params(), ambiente.banco(), *Funcoes());
        const QList<double> totais = Totais(*itens);
        ASSERT_EQ(totais.size(), c.totais.size());
        for (int i = 0; i < totais.size(); ++i)
            EXPECT_NEAR(totais[i], c.totais[i], 0.005) << i;
        EXPECT_DOUBLE_EQ(orcamento.GetTaxaServico(), c.acrescimo);
    }
}

// A service code the database knows wins over spreading, even with RateiaFrete at S: both goods
// keep their prices.
TEST_F(RateioFrete, ServicoDeFreteEhOUltimoItemEODescontoPercentualViraValor)
{
    ambiente.params().ParamEcf.RateiaFrete = T("S");
    ambiente.params().ParamEcf.CodServicoFrete = T("FRETE");
    TOrcamento orcamento;
    orcamento.SetFrete(12.345);
    orcamento.SetDesconto(2);
    orcamento.SetPercDesconto(10);
    orcamento.SetTaxaServico(1.5);
    auto itens = Itens({{1, 30, 0}, {2, 35.555, 0}});
    RateiaFrete(orcamento, *itens, ambiente.params(), ambiente.banco(), *Funcoes());
    ASSERT_EQ(itens->NumeroItens(), 3);
    EXPECT_DOUBLE_EQ(itens->GetItem(0)->GetPreco(), 30);
    EXPECT_DOUBLE_EQ(itens->GetItem(1)->GetPreco(), 35.555);
    const TProduto& frete = *itens->GetItem(2);
    EXPECT_EQ(frete.GetCodProd(), T("FRETE"));
    EXPECT_DOUBLE_EQ(frete.GetQuantidade(), 1);
    // Compared through the same adjustment function, so the test does not settle how 12.345 goes
    // to cents.
    EXPECT_DOUBLE_EQ(frete.GetPreco(), Funcoes()->AjustaValor(12.345));
    EXPECT_DOUBLE_EQ(frete.GetVlrDesc(), 0);
    // 10 % of 101,11 is 10,111, kept to the cent before the value already given.
    EXPECT_DOUBLE_EQ(orcamento.GetDesconto(), 12.11);
    // The percentage is cleared once its money value is in the discount; left in place it would be
    // counted twice. Its base was 30 + 2 x 35.555 = 101.11, without the freight item.
    EXPECT_DOUBLE_EQ(orcamento.GetPercDesconto(), 0);
    EXPECT_DOUBLE_EQ(orcamento.GetTaxaServico(), 1.5);
}

TEST(LogImportacaoOrcamento, LinhasComColunasSemCorte)
{
    // Short values are padded, with at least two digits before the comma, as in 00,00 and 05,00.
    // Longer ones push the line wider: the total takes 12 characters in the first row and 15 in
    // the second, with no digit lost.
    const struct {
        const char* nome;
        double total, frete, acrescimo, desconto, percentual;
        QString financeiros;
    } casos[] = {
        {"valores pequenos", 100, 10, 0, 5, 10, T("      100,00    -      10,00  -   00,00   -   05,00   -    10,00%")},
        {"valores maiores que a coluna", 12345678.9, 1234567.5, 1234.5, 99999, 100,
         T("  12.345.678,90    -  1.234.567,50  -  1.234,50   -  99.999,00   -   100,00%")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TOrcamento o;
        // Codes are text and must reach the log with their leading zeros.
        o.SetCodEmpresa(T("01"));
        o.SetCodigo(T("00000123"));
        o.SetCodCliente(T("00000002"));
        o.SetCodPrazo(T("001"));
        o.SetCodForma(T("01"));
        o.SetCodTVenda(T("1"));
        o.SetTotal(c.total);
        o.SetFrete(c.frete);
        o.SetTaxaServico(c.acrescimo);
        o.SetDesconto(c.desconto);
        o.SetPercDesconto(c.percentual);
        EXPECT_EQ(
            LinhasLogOrcamento(o),
            QStringList({T("Importando Orçamento"), T("Dados Gerais"),
                         T("Empresa - Nr. Orçamento - Cód. Cliente - Cód. Prazo - Forma Pagto - Tipo Venda"),
                         T("  01    -   00000123    -   00000002   -    001     -      01     -    1"),
                         T("Dados Financeiros"),
                         T("Total Orçamento - Valor Frete - Acréscimo - Desc. Vlr - Desc. Perc"), c.financeiros}));
    }
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
