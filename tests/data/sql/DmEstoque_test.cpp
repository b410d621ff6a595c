// Stock, kit and serial checks on a till database, with a closing record whose operation
// moves stock.
#include "data/sql/uDmFireBird.h"

#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "core/registros/classTipoOperacao.h"

#include "CadastroTeste.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::CadastroTeste;

// Balances, kit components and serial numbers are seeded by the helpers below, so a test states
// only the quantities that matter to it. Rows that need a company go to 01 unless a test inserts
// them itself.
class DmEstoqueTest : public ::testing::Test {
protected:
    // Builds the chain from the inside out: the operation type, marked as moving stock, goes into
    // the closing record, that into the printer, and the printer into the context. Each move hands
    // over ownership, so the type has to be filled in before it is passed on.
    DmEstoqueTest()
    {
        auto tipo = std::make_unique<TTipoOperacao>();
        tipo->SetAtualEst(QStringLiteral("S"));
        auto impressora = std::make_unique<TZuvImp>();
        impressora->DefineEncerramento(std::make_unique<TEncerramento>(std::move(tipo)));
        Contexto().InstalaImpressoraFiscal(std::move(impressora));
    }
    ~DmEstoqueTest() override { Contexto().InstalaImpressoraFiscal(nullptr); }

    // One balance is kept per company, product and grade. The default 0000 is the balance of a
    // product without a grade.
    void Estoque(const QString& codProd, double estoque, const QString& grade = QStringLiteral("0000"))
    {
        m.banco.Insere(QStringLiteral("CompProd"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                     {QStringLiteral("CodProd"), codProd},
                                                     {QStringLiteral("CodGrade"), grade},
                                                     {QStringLiteral("Estoque"), estoque}}});
    }
    // The quantity is what a single kit takes of the component, so it divides the component's
    // balance.
    void Componente(const QString& kit, const QString& codProd, double quantidade)
    {
        m.banco.Insere(QStringLiteral("KitPadrao"), {{{QStringLiteral("CodKit"), kit},
                                                      {QStringLiteral("CodProd"), codProd},
                                                      {QStringLiteral("Quantidade"), quantidade}}});
    }
    // The entries all belong to product 000050, so the tests vary the date, whether the entry is
    // current and whether it is defective. An empty defeituoso is stored as null, not as an empty
    // text.
    void Serie(int id, const QString& serie, const QDate& data, const QString& movAtual, const QString& defeituoso = {})
    {
        m.banco.Insere(QStringLiteral("ContSer"),
                       {{{QStringLiteral("IdContSer"), id},
                         {QStringLiteral("NumSerie"), serie},
                         {QStringLiteral("CodProd"), QStringLiteral("000050")},
                         {QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                         {QStringLiteral("TipoMov"), QStringLiteral("01")},
                         {QStringLiteral("Dt_Movimento"), data},
                         {QStringLiteral("MovAtual"), movAtual},
                         {QStringLiteral("Defeituoso"), defeituoso.isEmpty() ? QVariant() : QVariant(defeituoso)}}});
    }

    CadastroTeste m;
};

TEST_F(DmEstoqueTest, EstoqueDoItem)
{
    // Just two products have a balance. 000006 and 000778 have none, so a case that passes with
    // them does so by another rule or through the product the stock is taken from.
    Estoque(QStringLiteral("000005"), 5);
    Estoque(QStringLiteral("000777"), 2);
    struct Caso {
        const char* nome;
        QString codProd;
        double quantidade;
        QString validarEst;
        QString codProdBaixa;
        bool passa;
    } casos[] = {
        {"estoque exato", QStringLiteral("000005"), 5, {}, {}, true},
        {"um grama alem", QStringLiteral("000005"), 5.001, {}, {}, false},
        {"sem estoque", QStringLiteral("000006"), 1, {}, {}, false},
        {"ValidarEst N", QStringLiteral("000006"), 1, QStringLiteral("N"), {}, true},
        {"codigo P", QStringLiteral("P00006"), 1, {}, {}, true},
        {"24 por 12 pede 2", QStringLiteral("000778"), 24, {}, QStringLiteral("000777"), true},
        {"25 por 12 passa de 2", QStringLiteral("000778"), 25, {}, QStringLiteral("000777"), false},
    };
    for (const Caso& c : casos) {
        // Set again for each case, so the N of one case does not carry over to the next.
        m.params().ParamEcf.ValidarEst = c.validarEst;
        TProduto item;
        item.SetCodProd(c.codProd);
        item.SetQuantidade(c.quantidade);
        item.SetCodProdBaixa(c.codProdBaixa);
        // With D the quantity sold is divided by the factor: 24 / 12 = 2 fits the balance of 2,
        // while 25 / 12 = 2.08 does not. The factor is set on every item but has no effect without
        // a CodProdBaixa; otherwise 5.001 would become 0.42 and pass against 5.
        item.SetFatorConvBaixa(12);
        item.SetMultDivBaixa(QStringLiteral("D"));
        EXPECT_EQ(m.dm.VerificaEstoqueItem(item), c.passa) << c.nome;
    }
}

TEST_F(DmEstoqueTest, EstoqueDoKitPeloComponenteMaisEscasso)
{
    m.Produto(QStringLiteral("000061"), {{QStringLiteral("CodGrupo"), QStringLiteral("G1")},
                                         {QStringLiteral("CodSubGrupo"), QStringLiteral("S1")}});
    m.Produto(QStringLiteral("000062"));
    m.Produto(QStringLiteral("000063"), {{QStringLiteral("TipoProd"), QStringLiteral("S")}});
    Estoque(QStringLiteral("000061"), 3);
    Estoque(QStringLiteral("000062"), 10);
    // Component 000061 yields 3 / 2 = 1.5 kits and 000062 yields 10 / 1 = 10, so the kit is
    // limited to 1.5 by 000061.
    Componente(QStringLiteral("000060"), QStringLiteral("000061"), 2);
    Componente(QStringLiteral("000060"), QStringLiteral("000062"), 1);
    Componente(QStringLiteral("000064"), QStringLiteral("000063"), 1);
    QString limitante;
    EXPECT_DOUBLE_EQ(m.dm.ConsultaEstoqueKit(QStringLiteral("000060"), limitante), 1.5) << "not rounded down";
    EXPECT_EQ(limitante, QStringLiteral("000061"));
    // A service has no stock to run out of, so a kit made only of services gets this huge value
    // instead of zero and is not blocked.
    EXPECT_DOUBLE_EQ(m.dm.ConsultaEstoqueKit(QStringLiteral("000064"), limitante), 9.9e100) << "services only";

    // The exemption by group is switched on in the database, not through m.params() as the other
    // options here are.
    m.banco.Insere(QStringLiteral("PARAPDV"),
                   {{{QStringLiteral("Id"), 1}, {QStringLiteral("ValidaestPorGrupo"), QStringLiteral("S")}}});
    // The subgroup ZZZ covers the whole group: 000061 is in subgroup S1 and is exempt all the
    // same. That leaves 000062 as the limit, with its 10 kits.
    m.banco.Insere(QStringLiteral("gruposnaovalidaest"), {{{QStringLiteral("codgrupo"), QStringLiteral("G1")},
                                                           {QStringLiteral("codsubgrupo"), QStringLiteral("ZZZ")}}});
    EXPECT_DOUBLE_EQ(m.dm.ConsultaEstoqueKit(QStringLiteral("000060"), limitante), 10)
        << "an exempt group does not limit";
    EXPECT_EQ(limitante, QStringLiteral("000062"));
    // Now both components are in the exempt group. With none left to validate, the lowest of them
    // all counts again, which is 1.5 from 000061.
    m.banco.con().ExecutaDireto(QStringLiteral("update Produto set CodGrupo = 'G1' where CodProd = '000062'"));
    EXPECT_DOUBLE_EQ(m.dm.ConsultaEstoqueKit(QStringLiteral("000060"), limitante), 1.5) << "none validated: the lowest";
    EXPECT_EQ(limitante, QStringLiteral("000061"));

    TProduto kit;
    kit.SetCodProd(QStringLiteral("000060"));
    // The kit has no balance of its own. Asking for exactly the 1.5 that ConsultaEstoqueKit gives
    // is accepted.
    kit.SetQuantidade(1.5);
    EXPECT_TRUE(m.dm.VerificaEstoqueItem(kit));
}

TEST_F(DmEstoqueTest, NumerosDeSerie)
{
    // Dates rise from A1 to E5, which sets the order of age. F6 is older than them all but is not
    // current, so it must not take a place among the oldest.
    Serie(1, QStringLiteral("A1"), QDate(2026, 1, 1), QStringLiteral("S"));
    Serie(2, QStringLiteral("B2"), QDate(2026, 1, 2), QStringLiteral("S"), QStringLiteral("S"));
    Serie(3, QStringLiteral("C3"), QDate(2026, 1, 3), QStringLiteral("S"));
    Serie(4, QStringLiteral("D4"), QDate(2026, 1, 4), QStringLiteral("S"));
    Serie(5, QStringLiteral("E5"), QDate(2026, 1, 5), QStringLiteral("S"));
    Serie(6, QStringLiteral("F6"), QDate(2025, 12, 1), QStringLiteral("N")); // sold: no current entry
    const QString prod = QStringLiteral("000050");
    EXPECT_TRUE(m.dm.VerificaNumeroSerie(prod, QStringLiteral("A1")));
    EXPECT_FALSE(m.dm.VerificaNumeroSerie(prod, QStringLiteral("B2"))) << "defective, though in stock";
    EXPECT_FALSE(m.dm.VerificaNumeroSerie(prod, QStringLiteral("Z9"))) << "not in stock";

    const QString empresa = QStringLiteral("01");
    // Only the three oldest serials may be sold. The defective B2 is not counted, otherwise A1, B2
    // and C3 would fill the places and D4 would be refused. E5 is the fourth and stays out.
    m.params().ParaWEB.VenderSerialAntigo = 3;
    QStringList admitidos;
    for (const char* s : {"A1", "B2", "C3", "D4", "E5", "F6"})
        if (m.dm.VerificaOrdemNumeroSerie(prod, empresa, QString::fromLatin1(s)))
            admitidos << QString::fromLatin1(s);
    EXPECT_EQ(admitidos, (QStringList{QStringLiteral("A1"), QStringLiteral("C3"), QStringLiteral("D4")}));
    // Zero turns the age rule off, so E5, refused a moment ago, is accepted.
    m.params().ParaWEB.VenderSerialAntigo = 0;
    EXPECT_TRUE(m.dm.VerificaOrdemNumeroSerie(prod, empresa, QStringLiteral("E5")));
}

} // namespace

// The stock file's read of a whole list gives what ConsultaEstoque gives item by item,
// except for a product named without a grade, whose stock is that of all its grades; it
// reads the plain products' balances in one statement however many there are.
TEST_F(DmEstoqueTest, EstoquesDaListaIguaisAosDeCadaItem)
{
    m.Produto(QStringLiteral("000061"));
    m.Produto(QStringLiteral("000062"));
    // A negative balance has to come back as it is, not raised to zero.
    Estoque(QStringLiteral("000001"), -3.6);
    // Named without a grade, 000002 gives 4 + 9 = 13 and 000004 gives 5 + 7 = 12. These are the
    // two cases not compared with ConsultaEstoque.
    Estoque(QStringLiteral("000002"), 4);
    Estoque(QStringLiteral("000002"), 9, QStringLiteral("0001"));
    Estoque(QStringLiteral("000004"), 5, QStringLiteral("0001")); // kept in grades only
    Estoque(QStringLiteral("000004"), 7, QStringLiteral("0002"));
    // If the company were left out of the filter, 000001 would give 96.4 instead of -3.6.
    m.banco.Insere(QStringLiteral("CompProd"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("02")},
                                                 {QStringLiteral("CodProd"), QStringLiteral("000001")},
                                                 {QStringLiteral("CodGrade"), QStringLiteral("0000")},
                                                 {QStringLiteral("Estoque"), 100.0}}}); // another company
    Estoque(QStringLiteral("000777"), 24);
    Estoque(QStringLiteral("000061"), 3);
    Estoque(QStringLiteral("000062"), 10);
    Componente(QStringLiteral("000060"), QStringLiteral("000061"), 2);
    Componente(QStringLiteral("000060"), QStringLiteral("000062"), 1);

    // Code 0001 counts only when the item's grade is 1, giving 9; with grade 2 the balance is that
    // of 0000, which is 4. Product 000003 has no row and gives 0, and 000778 gives the 24 of the
    // product its stock is taken from.
    struct Caso {
        QString codProd, codProdBaixa, codGrade;
        int grade;
        double estoque;
        bool comoItem = true; // equal to ConsultaEstoque of the item
    } casos[] = {
        {QStringLiteral("000001"), {}, {}, 0, -3.6},
        {QStringLiteral("000002"), {}, {}, 0, 13, false},
        {QStringLiteral("000002"), {}, QStringLiteral("0001"), 1, 9},
        {QStringLiteral("000002"), {}, QStringLiteral("0001"), 2, 4},
        {QStringLiteral("000003"), {}, {}, 0, 0},
        {QStringLiteral("000004"), {}, {}, 0, 12, false},
        {QStringLiteral("000778"), QStringLiteral("000777"), {}, 0, 24},
        {QStringLiteral("000060"), {}, {}, 0, 1.5},
    };
    TColProdutos lista;
    for (const Caso& c : casos) {
        auto item = std::make_unique<TProduto>();
        item->SetCodProd(c.codProd);
        item->SetCodProdBaixa(c.codProdBaixa);
        item->SetCodGrade(c.codGrade);
        item->SetGrade(c.grade);
        lista.AdicionaItem(std::move(item));
    }
    const QList<double> estoques = m.dm.ConsultaEstoques(lista);
    // The results follow the order of the list, so index i is the same item in estoques, lista and
    // casos. The sizes must agree before they are indexed.
    ASSERT_EQ(estoques.size(), lista.NumeroItens());
    for (int i = 0; i < lista.NumeroItens(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(estoques[i], casos[i].estoque);
        if (casos[i].comoItem) {
            EXPECT_DOUBLE_EQ(estoques[i], m.dm.ConsultaEstoque(*lista.GetItem(i)));
        }
    }

    TColProdutos simples;
    // Codes run from 000000 to 000049, so an item's position equals its code and value(2) below is
    // product 000002. Most of them have no balance, and they still take their place in the result.
    for (int i = 0; i < 50; ++i) {
        auto item = std::make_unique<TProduto>();
        item->SetCodProd(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        simples.AdicionaItem(std::move(item));
    }
    // Discards the statements recorded so far; the reads of CompProd made above would otherwise
    // enter the count below.
    m.Comandos();
    EXPECT_DOUBLE_EQ(m.dm.ConsultaEstoques(simples).value(2), 13) << "both grades of the product";
    EXPECT_EQ(m.Comandos(QStringLiteral("CompProd")).size(), 1) << "one statement for every plain product";
}
