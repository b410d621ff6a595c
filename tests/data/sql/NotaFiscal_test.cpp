// Outgoing invoices written, read back, rewritten and deleted.
#include "CadastroTeste.h"

#include "core/registros/classNotaFiscal.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

using sql::teste::CadastroTeste;

namespace {

// The products that Nota refers to are registered in the constructor, which gtest runs again for
// each test.
class NotaFiscal : public ::testing::Test, public CadastroTeste {
protected:
    NotaFiscal()
    {
        for (const char* p : {"A", "B", "C"})
            Produto(QString::fromLatin1(p));
    }
    // Builds invoice 123, series 1, in memory only; a test may alter it before saving. Each item
    // has different figures so that a swapped row or column shows up.
    static std::unique_ptr<TNotaFiscal> Nota(double frete)
    {
        auto n = std::make_unique<TNotaFiscal>();
        n->SetNumero(QStringLiteral("123"));
        n->SetSerie(QStringLiteral("1"));
        n->SetNatOper1(QStringLiteral("5102"));
        n->SetNatOper2(QStringLiteral("5405"));
        n->SetDataEmissao(QDate(2026, 3, 5));
        n->SetCodCliente(QStringLiteral("C1"));
        n->SetFrete(frete);
        n->SetVlrDesconto(0);
        int i = 0;
        for (const char* p : {"A", "B", "C"}) {
            auto item = std::make_unique<TItemNota>();
            item->SetCodProd(QString::fromLatin1(p));
            // The increment here sets i for the rest of the pass, so it must stay ahead of the
            // rates: item A gets quantity 1, ICMS 18, IPI 1 and ISS 2, and item C gets 3, 20, 3
            // and 6.
            item->SetQuantidade(++i);
            item->SetPrecoUnitario(10.0);
            item->SetAliqIcms(17.0 + i);
            item->SetAliqIpi(i);
            item->SetAliqIss(2.0 * i);
            item->SetCfop(QStringLiteral("5102"));
            n->GetItens()->Add(std::move(item));
        }
        return n;
    }
    std::string TipoFrete()
    {
        auto l = banco.Le(QStringLiteral("NFSAIDC"), {QStringLiteral("TIPOFRETE")});
        return l.empty() ? std::string() : l[0][0];
    }
};

TEST_F(NotaFiscal, GravaELeDeVolta)
{
    dm.GravaNotaFiscal(*Nota(0));
    // The freight type is not set by the test but follows from the amount: 0 gives "C", and 12.5
    // gives "F" in the next test.
    EXPECT_EQ(TipoFrete(), "C");
    auto lida = dm.BuscaNotaFiscal(QStringLiteral("123"), QStringLiteral("1"));
    ASSERT_TRUE(lida);
    EXPECT_EQ(lida->GetNatOper1(), QStringLiteral("5102"));
    EXPECT_EQ(lida->GetNatOper2(), QStringLiteral("5405"));
    EXPECT_EQ(lida->GetCodCliente(), QStringLiteral("C1"));
    ASSERT_EQ(lida->GetItens()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TItemNota& item = *lida->GetItens()->GetItem(i);
        EXPECT_EQ(item.GetQuantidade(), i + 1);
        EXPECT_EQ(item.GetAliqIcms(), 18.0 + i);
        EXPECT_EQ(item.GetAliqIpi(), i + 1.0);
        EXPECT_EQ(item.GetAliqIss(), 2.0 * (i + 1));
        // Nota sets no description, so this text must be supplied when the invoice is read or
        // written.
        EXPECT_EQ(item.GetDescricao(), QStringLiteral("Produto ") + item.GetCodProd());
    }
    // The two operation codes share one column, joined by a slash, and are split again on reading.
    EXPECT_EQ(banco.Le(QStringLiteral("NFSAIDC"), {QStringLiteral("NOP")}), (TestDatabase::Lidas{{"5102/5405"}}));
}

TEST_F(NotaFiscal, GravarDeNovoAtualizaOCabecalho)
{
    dm.GravaNotaFiscal(*Nota(0));
    // The same number and series are saved twice, so the second save must replace the items as
    // well: three rows remain, not six.
    dm.GravaNotaFiscal(*Nota(12.5));
    EXPECT_EQ(TipoFrete(), "F");
    EXPECT_EQ(dm.BuscaNotaFiscal(QStringLiteral("123"), QStringLiteral("1"))->GetFrete(), 12.5);
    EXPECT_EQ(banco.Le(QStringLiteral("NFSAIDI"), {QStringLiteral("CODPROD")}).size(), 3u);
}

// Three equal items share 1.00: 0.33 each, and the cent left over goes to the last one.
TEST_F(NotaFiscal, DescontoRateadoComSobraNoUltimoItem)
{
    auto n = Nota(0);
    n->SetVlrDesconto(1.0);
    // Levels the quantities of 1, 2 and 3 that Nota gives, so that each item is worth 10.00.
    for (int i = 0; i < 3; ++i)
        n->GetItens()->GetItem(i)->SetQuantidade(1);
    dm.GravaNotaFiscal(*n);
    auto lida = dm.BuscaNotaFiscal(QStringLiteral("123"), QStringLiteral("1"));
    ASSERT_TRUE(lida);
    const std::vector<double> esperados{0.33, 0.33, 0.34};
    ASSERT_EQ(lida->GetItens()->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(lida->GetItens()->GetItem(i)->GetDescontoVlr(), esperados[i], 1e-9) << "item " << i + 1;
}

TEST_F(NotaFiscal, ItemRecusadoNaoDeixaNadaDaNota)
{
    auto n = Nota(0);
    // The fault is put in the last item, so A and B ahead of it are valid and the check covers
    // undoing an invoice that is only partly bad.
    n->GetItens()->GetItem(2)->SetCodProd(QString(30, QLatin1Char('X'))); // longer than the column
    EXPECT_ANY_THROW(dm.GravaNotaFiscal(*n));
    EXPECT_TRUE(banco.Le(QStringLiteral("NFSAIDC"), {QStringLiteral("NUMNF")}).empty());
    EXPECT_TRUE(banco.Le(QStringLiteral("NFSAIDI"), {QStringLiteral("NUMNF")}).empty());
}

TEST_F(NotaFiscal, ExcluirEBuscarNotaInexistente)
{
    // Deleting an invoice that does not exist passes quietly. It runs before the script is set up,
    // so the expected message belongs to the search alone, which also answers null.
    dm.ExcluiNotaFiscal(QStringLiteral("999"), QStringLiteral("1"));
    MessageScript script;
    script.Expect(QStringLiteral("Nota Fiscal não encontrada!"), mtInformacao);
    EXPECT_EQ(dm.BuscaNotaFiscal(QStringLiteral("999"), QStringLiteral("1")), nullptr);
}

} // namespace
