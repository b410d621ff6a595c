// Comandas on a till database: the open tab of a reference with its total, closing a
// list of tabs with the coupon (all or none), and their items into the sale queue only
// when every row resolved.
#include "data/sql/uDmFireBird.h"

#include "core/config/Mensagem.h"
#include "core/registros/classComanda.h"
#include "core/registros/classProduto.h"

#include "CadastroTeste.h"
#include "harness/FixedClock.h"
#include "harness/MessageScript.h"
#include "harness/ScriptedPrinter.h"

#include <QtCore/QAbstractItemModel>
#include <gtest/gtest.h>

namespace {

using sql::teste::CadastroTeste;

// Every test starts from the same five tabs: 12, 15, 17 and 20 open, 16 already closed. Tab 20
// carries product 999999, which is never registered, so it can be listed but its items cannot be
// resolved.
class DmComandasTest : public ::testing::Test {
protected:
    // Puts in the context what the data module takes from outside the database: a printer that
    // supplies the coupon number and an empty sale queue. The products are registered before the
    // tabs that refer to them.
    DmComandasTest()
    {
        auto impressora = std::make_unique<ScriptedPrinter>();
        // Set before the move below, which leaves this pointer empty. The closing test expects
        // this number as 000123.
        impressora->coo = 123;
        Contexto().InstalaImpressoraFiscal(std::move(impressora));
        Contexto().InstalaColProdutos(std::make_unique<TColProdutos>());
        m.Produto(QStringLiteral("000001"));
        m.Produto(QStringLiteral("000002"));
        Comanda(12, "M1", 0, {{"000001", 2, 5.0}, {"000002", 1, 3.5}});
        Comanda(15, "M5", 0, {{"000002", 1, 3.5}});
        Comanda(16, "M6", 1, {{"000001", 1, 5.0}});
        Comanda(17, "M7", 0, {{"000001", 1, 5.0}});
        Comanda(20, "M9", 0, {{"000001", 1, 5.0}, {"999999", 1, 1.0}});
    }
    // Takes out what the constructor installed, so the printer and the queue do not outlast the
    // test that owns them.
    ~DmComandasTest() override
    {
        Contexto().InstalaColProdutos(nullptr);
        Contexto().InstalaImpressoraFiscal(nullptr);
    }
    struct Item {
        const char* codProd;
        double quantidade;
        double preco;
    };
    // Writes the tab's header and then its items, numbered from 1 in the order given. No total is
    // stored: tab 12 is 2 x 5.00 + 1 x 3.50, and the 13.50 expected of it has to come from its
    // items.
    void Comanda(int codigo, const char* referencia, int fechamento, std::initializer_list<Item> itens)
    {
        m.banco.Insere(QStringLiteral("comandaC"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                     {QStringLiteral("CodVenda"), codigo},
                                                     {QStringLiteral("Referencia"), QString::fromLatin1(referencia)},
                                                     {QStringLiteral("fechamento"), fechamento}}});
        int n = 0;
        for (const Item& i : itens)
            m.banco.Insere(QStringLiteral("comandaI"), {{{QStringLiteral("codEmpresa"), QStringLiteral("01")},
                                                         {QStringLiteral("codvenda"), codigo},
                                                         {QStringLiteral("item"), ++n},
                                                         {QStringLiteral("codprod"), QString::fromLatin1(i.codProd)},
                                                         {QStringLiteral("codgrade"), QStringLiteral("0000")},
                                                         {QStringLiteral("quantidade"), i.quantidade},
                                                         {QStringLiteral("precounit"), i.preco}}});
    }
    // Closing state of the tabs as plain rows, so that two readings can be compared whole with ==.
    TestDatabase::Lidas Fechamentos()
    {
        return m.banco.Le(QStringLiteral("comandaC"),
                          {QStringLiteral("CodVenda"), QStringLiteral("fechamento"), QStringLiteral("NumCupom")});
    }

    // Members are built in declaration order, so the clock is already stopped when the database
    // and the tabs are made. The closing time can then be compared to the second.
    FixedClockGuard relogio{QDateTime(QDate(2026, 3, 10), QTime(21, 30, 15))};
    CadastroTeste m;
};

TEST_F(DmComandasTest, ComandaAbertaComTotalEFechadaNaoVolta)
{
    auto c = m.dm.BuscaComanda(QStringLiteral("M1"));
    // A tab that is not found comes back as null, so the test must stop here before using it.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetCodVenda(), QStringLiteral("12"));
    EXPECT_EQ(c->GetCodEmpresa(), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(c->GetTotal(), 13.5);
    EXPECT_EQ(c->GetSituacaoFechamento(), 0);
    // A closed tab gives the same null as a reference that does not exist.
    EXPECT_FALSE(m.dm.BuscaComanda(QStringLiteral("M6"))) << "fechada";
    EXPECT_FALSE(m.dm.BuscaComanda(QStringLiteral("XX")));
}

TEST_F(DmComandasTest, FechaTodasOuNenhuma)
{
    const auto antes = Fechamentos();
    try {
        // The open tab 17 stands ahead of the closed 16. Closing one by one without undoing would
        // leave 17 marked, and the comparison with the earlier reading would fail.
        m.dm.FechaComandas({17, 16});
        FAIL() << "a comanda 16 já estava fechada";
    } catch (const ErroBancoDados& e) {
        EXPECT_TRUE(e.Texto().startsWith(QStringLiteral("Erro ao gravar fechamento da comanda."))) << e.what();
        // The message names the tab by its reference, M6, and not by the code 16 that was passed
        // in.
        EXPECT_TRUE(e.Texto().contains(QStringLiteral("M6"))) << e.what();
    }
    EXPECT_EQ(Fechamentos(), antes) << "nenhuma fechada";

    m.dm.FechaComandas({12, 15});
    // Reads the table directly because Fechamentos does not bring dt_horaFim. The ordering by code
    // makes the rows come in the sequence the loop below expects.
    auto q = std::make_unique<sql::Consulta>(
        m.banco.con(),
        QStringLiteral(
            "select CodVenda, fechamento, NumCupom, dt_horaFim from comandaC where CodVenda in (12, 15) order by 1"));
    q->Abre();
    for (int codigo : {12, 15}) {
        SCOPED_TRACE(codigo);
        // Ends the test if a row is missing, before its fields are read.
        ASSERT_FALSE(q->Eof());
        EXPECT_EQ(q->CampoPorNome(QStringLiteral("CodVenda")).Inteiro(), codigo);
        EXPECT_EQ(q->CampoPorNome(QStringLiteral("fechamento")).Inteiro(), 1);
        EXPECT_EQ(q->CampoPorNome(QStringLiteral("NumCupom")).Texto(), QStringLiteral("000123"));
        EXPECT_EQ(q->CampoPorNome(QStringLiteral("dt_horaFim")).DataHora(),
                  QDateTime(QDate(2026, 3, 10), QTime(21, 30, 15)));
        q->Proximo();
    }
}

TEST_F(DmComandasTest, ItensVaoParaAFilaSoQuandoTodosResolvem)
{
    MessageScript mensagens;
    mensagens.Expect(QStringLiteral("Produto 999999 não encontrado!"), mtAlerta);
    try {
        // Three of the four rows would resolve: both of tab 12 and the first of tab 20. The queue
        // must still be empty afterwards, so nothing may be added before the last row is known to
        // be good.
        m.dm.BuscaItensComandas({12, 20});
        FAIL() << "produto inexistente";
    } catch (const ErroBancoDados& e) {
        EXPECT_EQ(e.Texto(), QStringLiteral("Erro ao buscar itens da comanda.Produto 999999 Não Encontrado"));
    }
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0);
    // Settles the expected warning before the next call, which has no unknown product and needs no
    // message.
    mensagens.VerifyAndClear();

    m.dm.BuscaItensComandas({12});
    ASSERT_EQ(ColProdutos()->NumeroItens(), 2);
    EXPECT_EQ(ColProdutos()->GetItem(0)->GetCodProd(), QStringLiteral("000001"));
    EXPECT_DOUBLE_EQ(ColProdutos()->GetItem(0)->GetQuantidade(), 2.0);
    EXPECT_DOUBLE_EQ(ColProdutos()->GetItem(1)->GetPreco(), 3.5);
}

TEST_F(DmComandasTest, ListaDeComandasComTotal)
{
    auto* ds = m.dm.RetornaDsComandas(QStringLiteral("01"), 0);
    // Tabs 12, 15, 17 and 20; the closed 16 is left out. The unknown product in tab 20 does not
    // remove it from the list.
    ASSERT_EQ(ds->rowCount(), 4);
    EXPECT_EQ(ds->index(0, 1).data().toString(), QStringLiteral("M1"));
    // Column 5 is the total already formatted as text, with a decimal comma.
    EXPECT_EQ(ds->index(0, 5).data().toString(), QStringLiteral("13,50"));
}

} // namespace
