/*
 * Checks the product record of a sale item: defaults and normalised fields, the promotional price,
 * the code to print, totals and discount limits, matching against code lists, mobile phone sale
 * rules and promotion lookups. Settings from outside are passed into the calls instead of being
 * stored in the product: the rounding mode comes in a TFuncoesVorpane and promotion lookups come
 * in as callbacks. Most tests walk a table of cases with a new product for each row, so a row does
 * not inherit values from the one before.
 */
#include "core/registros/classProduto.h"

#include "core/config/classFuncoesVorpane.h"

#include <gtest/gtest.h>

namespace {

// The promotion runs from Ini to Fim with both days included; the cases step one day outside each
// end.
const QDate Ini(2026, 3, 10);
const QDate Fim(2026, 3, 20);

std::unique_ptr<TProduto> Promocional(double preco, double promo)
{
    auto p = std::make_unique<TProduto>();
    p->SetPreco(preco);
    p->SetPrecoPromo(promo);
    p->SetDataIniPromo(Ini);
    p->SetDataFimPromo(Fim);
    return p;
}

TEST(RegistroProduto, ValoresPadraoEDadosDoItem)
{
    TProduto p;
    EXPECT_EQ(p.GetCodGrade(), "0000");
    p.SetCodGrade("0102");
    EXPECT_EQ(p.GetCodGrade(), "0102");
    EXPECT_EQ(p.GetChipGratis(), "N");
    EXPECT_EQ(p.GetControleSerie(), "N");
    // A value other than "S" or "N" does not get through: the field still reads "N".
    p.SetControleSerie("X");
    EXPECT_EQ(p.GetControleSerie(), "N");
    p.SetControleSerie("S");
    EXPECT_EQ(p.GetControleSerie(), "S");
    p.SetUnidadeSaida(" UNID ");
    EXPECT_EQ(p.GetUnidadeSaida(), "UNID");
    ASSERT_NE(p.GetSerial(), nullptr);
    ASSERT_NE(p.GetLotes(), nullptr);
    ASSERT_NE(p.GetComponentesKit(), nullptr);
}

TEST(RegistroProduto, PrecoPromocionalSoNosDiasDaPromocaoESeMaisBarato)
{
    struct Caso {
        const char* nome;
        double promo;
        QDate movimento;
        double esperado;
    };
    // The promotional price needs two things at once: a movement date inside the period and a
    // price strictly below the normal one. An invalid date counts as outside, so the normal 10.0
    // applies.
    const Caso casos[] = {
        {"primeiro dia", 8.0, Ini, 8.0},
        {"ultimo dia", 8.0, Fim, 8.0},
        {"antes", 8.0, Ini.addDays(-1), 10.0},
        {"depois", 8.0, Fim.addDays(1), 10.0},
        {"igual ao preco", 10.0, Ini, 10.0},
        {"mais caro", 11.0, Ini, 10.0},
        {"sem data de movimento", 8.0, QDate(), 10.0},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(Promocional(10.0, c.promo)->GetPrecoPromocional(c.movimento), c.esperado) << c.nome;
}

TEST(RegistroProduto, CodigoImpresso)
{
    struct Caso {
        const char* nome;
        const char* regra;
        const char* referencia;
        const char* refFabricante;
        const char* esperado;
    };
    // "R" asks for the reference and "F" for the manufacturer's. When the one asked for is blank
    // the product code is printed; the other reference is not tried.
    const Caso casos[] = {
        {"R com referencia", "R", "789", "F1", "789"},        {"R sem referencia", "R", "", "F1", "00123"},
        {"F com ref. do fabricante", "F", "789", "F1", "F1"}, {"F sem ref. do fabricante", "F", "789", "", "00123"},
        {"outra regra", "N", "789", "F1", "00123"},
    };
    for (const Caso& c : casos) {
        TProduto p;
        p.SetCodProd("00123");
        p.SetReferencia(c.referencia);
        p.SetRefFabricante(c.refFabricante);
        EXPECT_EQ(p.GetCodImpressao(c.regra), c.esperado) << c.nome;
    }
}

TEST(RegistroProduto, TotalEDescontoMaximoArredondamOuTruncam)
{
    TFuncoesVorpane arredonda;
    TFuncoesVorpane trunca;
    // The same product is calculated with both objects, so the difference in results comes from
    // this setting alone: "T" cuts at the cent where the default rounds.
    trunca.DefineParams([] {
        TParamsFuncoes params;
        params.TRUNCARRED = QStringLiteral("T");
        return params;
    });
    TProduto p;
    p.SetQuantidade(2.5);
    p.SetPreco(1.5);
    p.SetVlrDesc(0.625);
    // 2,5 × 1,5 − 0,625 = 3,125, exact in binary
    EXPECT_DOUBLE_EQ(p.GetTotalItem(arredonda), 3.13);
    // The discount comes off before the cents are settled: 3.75 - 0.625 = 3.125, half a cent that
    // rounds up to 3.13 and is cut to 3.12.
    EXPECT_DOUBLE_EQ(p.GetTotalItem(trunca), 3.12);
    p.SetVlrDesc(0);
    p.SetQuantidade(1);
    p.SetPreco(9.99);
    EXPECT_DOUBLE_EQ(p.GetDescontoMaximo(15, arredonda), 1.50); // 1,4985
    EXPECT_DOUBLE_EQ(p.GetDescontoMaximo(15, trunca), 1.49);
    // The 15 was given to the product just as an argument of GetDescontoMaximo, so that call also
    // records the percentage.
    EXPECT_DOUBLE_EQ(p.GetPercDescontoMaximo(), 15);
}

TEST(RegistroProduto, CodigosDaListaSaoComparadosInteiros)
{
    struct Caso {
        const char* nome;
        const char* lista;
        const char* codigo;
        bool esperado;
    };
    // A list with separators is cut into pieces, trimmed, and compared whole. A run of codes
    // without separators matches at code boundaries: in "01230456" the code 0456 starts at
    // position 4 and is found, while 2304 starts at position 2, across two codes, and is not. An
    // empty code or an empty list gives false.
    const Caso casos[] = {
        {"pedaco de outro codigo", "0123", "12", false},
        {"codigo inteiro", "0123", "0123", true},
        {"lista corrida", "01230456", "0456", true},
        {"lista corrida desalinhada", "01230456", "2304", false},
        {"separada por virgula", "0123,0456", "0456", true},
        {"separada por ponto e virgula e espacos", " 0123 ; 0456 ", "0123", true},
        {"separada, pedaco", "0123;0456", "045", false},
        {"codigo vazio", "0123", "", false},
        {"lista vazia", "", "0123", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CodigoNaLista(c.lista, c.codigo), c.esperado) << c.nome;

    TProduto p;
    p.SetCodProd("12");
    EXPECT_FALSE(p.EhChip("0123"));
    p.SetCodProd("0123");
    EXPECT_TRUE(p.EhChip("0123"));
    // The code is in the list, but a product without a group is refused before that can count.
    EXPECT_FALSE(p.EhAcessorio("0123")) << "sem grupo nao e acessorio";
}

TEST(RegistroProduto, OperacoesDaVendaDeCelular)
{
    struct Caso {
        int operacao;
        const char* tVenda;
        bool dispensaTelefone;
        bool dispensaChip;
        bool comOperacao;
    };
    // Neither the operation nor the sale type code decides alone. The GSM migration needs a chip
    // with 1034 and does without it with 2000, and code 1033 counts as "with operation" for
    // opHabilitacao but not for opRefidelizacao or opNenhum.
    const Caso casos[] = {
        {opNenhumaEscolhida, "", true, true, false},    {opHabilitacao, "1033", false, false, true},
        {opMigracaoTdmaPre, "1035", true, false, true}, {opMigracaoGsm, "1034", false, false, false},
        {opMigracaoGsm, "2000", false, true, false},    {opRefidelizacao, "1033", true, true, false},
        {opNenhum, "1033", true, true, false},
    };
    for (const Caso& c : casos) {
        TProduto p;
        p.SetOperacao(c.operacao);
        p.SetCodTVenda(c.tVenda);
        const QString nome = QStringLiteral("operacao %1 tvenda %2").arg(c.operacao).arg(c.tVenda);
        EXPECT_EQ(p.DispensaTelefone(), c.dispensaTelefone) << nome.toStdString();
        EXPECT_EQ(p.DispensaChip(), c.dispensaChip) << nome.toStdString();
        EXPECT_EQ(p.TVenda1033a1035ComOperacao(), c.comOperacao) << nome.toStdString();
    }
}

TEST(RegistroProduto, PromocoesConsultadasPeloCodigoDoItem)
{
    TProduto p;
    p.SetCodPromocao(42);
    int consultado = 0;
    // The callback gets the item's own promotion code, 42, and its answer is returned as the
    // result.
    EXPECT_TRUE(p.PromocaoPoc([&](int cod) {
        consultado = cod;
        return true;
    }));
    EXPECT_EQ(consultado, 42);
    EXPECT_FALSE(p.SegundoProdutoCustoZero([](int) { return false; }));
    // An empty callback has to be noticed before it is called; the answer is then simply false.
    EXPECT_FALSE(p.PromocaoPoc({})) << "sem consulta nao ha promocao";
}

} // namespace
