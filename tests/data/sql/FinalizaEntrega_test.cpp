// Delivery release of an imported quote at the finalisation: the gate, rows taken whole
// or split, "M" items grouped only with their neighbours, and the release date.
#include "FinalizaTeste.h"

#include "core/registros/classDAV.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::Colunas;
using sql::teste::FinalizaTeste;
using sql::teste::Linhas;

// Expected rows are compared by position, so adding or moving a column here shifts the ten-value
// literals checked against Linhas_().
const QStringList kEntregaI = Colunas({"IDENTREGAI", "CODPROD", "QUANTIDADE", "TIPOENTREGA", "STATUS", "RECEBIDOPOR",
                                       "USUARIO", "DATAENTREGA", "HORAENTREGA", "DATAPENTREGA"});

// A quote "00000050" imported into the coupon, with its delivery header 1 and the rows
// (product, quantity, status) the back office planned, dated 20/03/2024.
class Entrega : public FinalizaTeste {
public:
    // With cabecalho false the EntregaI rows are still inserted and still point at IDENTREGAC 1,
    // but no EntregaC row exists. That is how a test gets planned rows without a delivery header.
    Entrega(std::vector<std::tuple<const char*, double, const char*>> linhas, bool cabecalho = true)
    {
        // Both settings are needed for the release. The base constructor has already put
        // UsaAberturaCaixa at "N" through AjustaParametros(), so they have to be set here, after
        // it has run.
        params().ParaFat.UtilizaControleEntrega = true;
        params().ParaFat.UsaAberturaCaixa = QStringLiteral("S");
        auto orc = std::make_unique<TOrcamento>(QDate(2024, 3, 15));
        orc->SetCodEmpresa(QStringLiteral("01"));
        orc->SetCodigo(QStringLiteral("00000050"));
        orc->SetTipoDav(QStringLiteral("99"));
        orc->SetNomeCliente(QStringLiteral("JOAO"));
        enc().SetOrcamento(std::move(orc));
        // The finalisation marks the imported quote in OrcCabe and fails when it finds no row to
        // mark, so this row has to exist even though the delivery tests never read it.
        banco.Insere(QStringLiteral("OrcCabe"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                  {QStringLiteral("CodOrc"), QStringLiteral("00000050")}}});
        // Company, document and type repeat the values set on the quote above; the header has to
        // agree with the quote in all three.
        if (cabecalho)
            banco.Insere(QStringLiteral("EntregaC"), {{{QStringLiteral("IDENTREGAC"), 1},
                                                       {QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                       {QStringLiteral("DOCUMENTO"), QStringLiteral("00000050")},
                                                       {QStringLiteral("TIPO"), QStringLiteral("99")}}});
        // Ids follow the order of the list from 1, so a test can name a row by its place. Rows
        // that a split adds come after them: one seeded row split once leaves ids 1 and 2.
        int id = 0;
        for (const auto& [produto, quantidade, status] : linhas)
            banco.Insere(QStringLiteral("EntregaI"), {{{QStringLiteral("IDENTREGAI"), ++id},
                                                       {QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                       {QStringLiteral("IDENTREGAC"), 1},
                                                       {QStringLiteral("CODPROD"), QLatin1String(produto)},
                                                       {QStringLiteral("QUANTIDADE"), quantidade},
                                                       {QStringLiteral("TIPOENTREGA"), QStringLiteral("E")},
                                                       {QStringLiteral("STATUS"), QLatin1String(status)},
                                                       {QStringLiteral("DATAPENTREGA"), QDate(2024, 3, 20)}}});
    }
    // The mark is set after the item has been sold, so the sale itself runs without it and the
    // finalisation is the step that meets it. The price is fixed at 1 because the quantity and the
    // mark are what matter here.
    TProduto& Marcado(const char* produto, double quantidade, const char* marca)
    {
        TProduto& item = Vende(QLatin1String(produto), quantidade, 1);
        item.SetMarcaEntrega(QLatin1String(marca));
        return item;
    }
    Linhas Linhas_() { return Le(QStringLiteral("EntregaI"), kEntregaI); }
    // Needs the header row: at(0) on an empty result throws, so it can't be used when the fixture
    // was built with cabecalho false. A date not yet filled in reads as an empty text.
    std::string Liberacao() { return Le(QStringLiteral("EntregaC"), {QStringLiteral("DATALIBERACAO")}).at(0).at(0); }
};

// Covers three separate reasons for leaving the rows alone: no header, till opening off, delivery
// control off. The item is marked "R" in each, so an open gate would change the row.
TEST(FinalizaEntrega, SemCabecalhoOuComOControleDesligadoNadaMuda)
{
    {
        Entrega v({{"000001", 5, "02"}}, false);
        v.Marcado("000001", 2, "R");
        const Linhas antes = v.Linhas_();
        ASSERT_TRUE(v.Finaliza());
        EXPECT_EQ(v.Linhas_(), antes);
    }
    // One setting is switched off per turn while the other keeps the value from the constructor,
    // which shows that either of them alone closes the gate.
    for (int caso = 0; caso < 2; ++caso) {
        Entrega v({{"000001", 5, "02"}});
        if (caso == 0)
            v.params().ParaFat.UsaAberturaCaixa = QStringLiteral("N");
        else
            v.params().ParaFat.UtilizaControleEntrega = false;
        v.Marcado("000001", 2, "R");
        const Linhas antes = v.Linhas_();
        ASSERT_TRUE(v.Finaliza());
        EXPECT_EQ(v.Linhas_(), antes) << caso;
        EXPECT_EQ(v.Liberacao(), "") << caso;
    }
}

// "R" for 2 units against a planned 5 turns row 1 into 2 delivered units with status "05", and no
// row is added for the other 3. "A" moves the first row of 000002 from "01" to "02" and keeps kind
// "E"; its twin, row 3, stays untouched. Product 000003 has no planned row, and its "I" mark
// creates none.
TEST(FinalizaEntrega, RLevaAPrimeiraLinhaInteiraAEntregaSemDividirEAVaiParaEntrega)
{
    Entrega v({{"000001", 5, "02"}, {"000002", 1, "01"}, {"000002", 1, "01"}});
    v.Marcado("000001", 2, "R");
    v.Marcado("000002", 1, "A");
    v.Marcado("000003", 1, "I");
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(v.Linhas_(),
              (Linhas{{"1", "000001", "2", "R", "05", "JOAO", "CAIXA1", "15/03/2024", "10:00", "20/03/2024"},
                      {"2", "000002", "1", "E", "02", "JOAO", "CAIXA1", "15/03/2024", "10:00", "20/03/2024"},
                      {"3", "000002", "1", "E", "01", "", "", "", "", "20/03/2024"}}));
    // The release carries the date of the sale, while the planned date 20/03/2024 in the rows
    // above stays as the back office set it.
    EXPECT_EQ(v.Liberacao(), "15/03/2024");
}

// "M" releases exactly the quantity sold: rows are consumed in order, and the row where the
// quantity runs out is split, with what is left going to a new row of kind "E".
TEST(FinalizaEntrega, MDivideALinhaEORestoGuardaOStatusAnterior)
{
    struct Caso {
        const char* nome;
        std::vector<std::tuple<const char*, double, const char*>> linhas;
        double quantidade;
        Linhas esperado; // id, quantity, kind, status
    };
    // In the first case 2 of 5 stay in row 1 as released and 3 go to new row 2, which keeps "03".
    // In the second, 6 takes the 4 of row 1 whole and 2 of row 2, and the other 2 become row 3.
    // Row 2 was seeded with an empty status, yet the remainder is expected with "02".
    const Caso casos[] = {
        {"2 de 5", {{"000001", 5, "03"}}, 2, {{"1", "2", "R", "05"}, {"2", "3", "E", "03"}}},
        {"6 de 4 e 4",
         {{"000001", 4, "02"}, {"000001", 4, ""}},
         6,
         {{"1", "4", "R", "05"}, {"2", "2", "R", "05"}, {"3", "2", "E", "02"}}},
    };
    for (const Caso& c : casos) {
        Entrega v(c.linhas);
        v.Marcado("000001", c.quantidade, "M");
        ASSERT_TRUE(v.Finaliza()) << c.nome;
        EXPECT_EQ(v.Le(QStringLiteral("EntregaI"), Colunas({"IDENTREGAI", "QUANTIDADE", "TIPOENTREGA", "STATUS"})),
                  c.esperado)
            << c.nome;
    }
}

// In the first block the two neighbours add up to 3 before any row is touched, so 5 is split once,
// into 3 and 2. Two separate releases would have left three rows.
TEST(FinalizaEntrega, SoVizinhosDoMesmoProdutoFormamUmGrupoECanceladoFicaDeFora)
{
    const QStringList colunas = Colunas({"IDENTREGAI", "QUANTIDADE", "TIPOENTREGA"});
    {
        Entrega v({{"000001", 5, "02"}});
        v.Marcado("000001", 2, "M");
        v.Marcado("000001", 1, "M");
        ASSERT_TRUE(v.Finaliza());
        EXPECT_EQ(v.Le(QStringLiteral("EntregaI"), colunas), (Linhas{{"1", "3", "R"}, {"2", "2", "E"}}));
    }
    {
        Entrega v({{"000001", 5, "02"}});
        v.Produto(QStringLiteral("000009"), 1, 10);
        v.Marcado("000001", 2, "M");
        v.Marcado("000009", 1, "M");
        // The index counts from zero, so this cancels 000009. Although cancelled, it still stands
        // between the two 000001 items and keeps them from being summed: 2 of 5 gives 2 and 3,
        // then 1 out of the 2 in row 1 gives 1 and 1, hence the expected 1, 3, 1.
        v.CancelaItem(1);
        v.Marcado("000001", 1, "M");
        ASSERT_TRUE(v.Finaliza());
        EXPECT_EQ(v.Le(QStringLiteral("EntregaI"), colunas),
                  (Linhas{{"1", "1", "R"}, {"2", "3", "E"}, {"3", "1", "E"}}))
            << "two groups, each released on its own";
    }
}

// One item at position 0 and 149 more from the loop put the marked one at position 150, counting
// from zero. Only the first goes through Vende(); the rest are just queued with Item(), which is
// enough because the release works from the queue. Taking 4 of 5 leaves 1.
TEST(FinalizaEntrega, ItemMNaPosicao150ELiberado)
{
    Entrega v({{"000001", 5, "02"}});
    v.Vende(QStringLiteral("000002"), 1, 1);
    for (int i = 1; i < 150; ++i)
        v.Item(QStringLiteral("000002"), 1, 1);
    v.Item(QStringLiteral("000001"), 4, 1).SetMarcaEntrega(QStringLiteral("M"));
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(v.Le(QStringLiteral("EntregaI"), Colunas({"IDENTREGAI", "QUANTIDADE", "TIPOENTREGA"})),
              (Linhas{{"1", "4", "R"}, {"2", "1", "E"}}));
}

} // namespace
