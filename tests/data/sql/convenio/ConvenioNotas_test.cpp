// The exit-invoice step of the Convênio generator on an embedded database, one invoice per
// case, the buffer rows checked figure by figure.
#include "ConvenioBanco.h"

#include "data/sql/convenio/ItemNotaConvenio.h"

#include <gtest/gtest.h>

using namespace convenio;

namespace {

// The one issue date given to the invoices here; it must match the literals checked later,
// "10/03/2026" in a type 50 record and month-year "032026" in a type 61R record.
const QDate kEmissao{2026, 3, 10};

// A case inserts its invoices with Nota and ItemNota, runs Gera() once and then reads the record
// buffers through R(). Settings changed with Executa have to be in place before Gera(), because
// the generator reads them during the run.
class ConvenioNotas : public ::testing::Test, public ConvenioBanco {
protected:
    void SetUp() override
    {
        // The operations differ in what the books do with a value. 001 is the ordinary one, 002
        // (GeraLivros 0) sends an untaxed value to exempt, 003 (GeraLivros 3) sends even a taxed
        // value to others, and 004 lets freight bear ICMS.
        banco.Insere(QStringLiteral("CdOperc"), {{{QStringLiteral("CodOper"), QStringLiteral("001")},
                                                  {QStringLiteral("GeraLivros"), QStringLiteral("1")},
                                                  {QStringLiteral("GeraLivroIPI"), QStringLiteral("2")}},
                                                 {{QStringLiteral("CodOper"), QStringLiteral("002")},
                                                  {QStringLiteral("GeraLivros"), QStringLiteral("0")},
                                                  {QStringLiteral("GeraLivroIPI"), QStringLiteral("2")}},
                                                 {{QStringLiteral("CodOper"), QStringLiteral("003")},
                                                  {QStringLiteral("GeraLivros"), QStringLiteral("3")},
                                                  {QStringLiteral("GeraLivroIPI"), QStringLiteral("2")}},
                                                 {{QStringLiteral("CodOper"), QStringLiteral("004")},
                                                  {QStringLiteral("GeraLivros"), QStringLiteral("1")},
                                                  {QStringLiteral("FreteIncideICMS"), QStringLiteral("S")}}});
        // The customers vary in state, person type and registration, since those decide the CNPJ,
        // registration and CFOP written to a record. Changing one of them changes the expected
        // text of the cases that use it: 00000002 in SP is what yields CFOP 6929, and 00000003 in
        // EX is what yields a CNPJ of zeros.
        Cliente(QStringLiteral("00000001"), QStringLiteral("PR"), QStringLiteral("J"), QStringLiteral("90.123.456-7"));
        Cliente(QStringLiteral("00000002"), QStringLiteral("SP"), QStringLiteral("J"), QStringLiteral("1234"));
        Cliente(QStringLiteral("00000003"), QStringLiteral("EX"), QStringLiteral("J"), QStringLiteral("1234"));
        Cliente(QStringLiteral("00000004"), QStringLiteral("PR"), QStringLiteral("F"), QStringLiteral("5555"));
        Cliente(QStringLiteral("00000005"), QStringLiteral("PR"), QStringLiteral("F"), QStringLiteral("PR5555"));
        banco.Insere(QStringLiteral("Cidades"), {{{QStringLiteral("CodCidade"), QStringLiteral("1")},
                                                  {QStringLiteral("Cidade"), QStringLiteral("CURITIBA")}}});
    }

    // City and CGCCPF are the same for every customer, so a different CNPJ in a result comes from
    // the generator's rules and not from the input row.
    void Cliente(const QString& codigo, const QString& uf, const QString& pessoa, const QString& inscricao)
    {
        banco.Insere(QStringLiteral("Cliente"), {{{QStringLiteral("CodCliente"), codigo},
                                                  {QStringLiteral("Nome"), QStringLiteral("CLIENTE ") + codigo},
                                                  {QStringLiteral("Estado"), uf},
                                                  {QStringLiteral("Pessoa_FJ"), pessoa},
                                                  {QStringLiteral("InscEst"), inscricao},
                                                  {QStringLiteral("CodCidade"), QStringLiteral("1")},
                                                  {QStringLiteral("CGCCPF"), QStringLiteral("44.555.666/0001-99")}}});
    }

    // Inserts one invoice header. The defaults describe a live invoice with CFOP 5102 for the PR
    // customer, and a case states only what departs from that.
    void Nota(const QString& numero, const QString& serie, const QString& cliente = QStringLiteral("00000001"),
              const QString& operacao = QStringLiteral("001"), Linha extra = {})
    {
        Linha l{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                {QStringLiteral("NumNf"), numero},
                {QStringLiteral("Serie"), serie},
                {QStringLiteral("CodOper"), operacao},
                {QStringLiteral("NOP"), QStringLiteral("5102")},
                {QStringLiteral("Dt_Emissao"), kEmissao},
                {QStringLiteral("CodCliente"), cliente},
                {QStringLiteral("Cancelado"), QStringLiteral("N")}};
        // Runs after the defaults because insert replaces the value of a key already present; that
        // is how a case turns Cancelado into "S" or NOP into "3102".
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            l.insert(it.key(), it.value());
        banco.Insere(QStringLiteral("NfSaidC"), {l});
    }

    // Inserts one item, tied to its header by company, number and series, so those must equal the
    // ones given to Nota. BaseICM is the percentage of the value that is taxed, not an amount: 100
    // with a positive rate, 0 without one. No CFOP is set, and the records then show the header's
    // NOP.
    void ItemNota(const QString& numero, const QString& serie, int item, const QString& produto, double quantidade,
                  double preco, double aliquota, Linha extra = {})
    {
        Linha l{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                {QStringLiteral("NumNf"), numero},
                {QStringLiteral("Serie"), serie},
                {QStringLiteral("Item"), item},
                {QStringLiteral("CodProd"), produto},
                {QStringLiteral("Quantidade"), quantidade},
                {QStringLiteral("PrecoUnit"), preco},
                {QStringLiteral("AliqICM"), aliquota},
                {QStringLiteral("BaseICM"), aliquota > 0 ? 100.0 : 0.0}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            l.insert(it.key(), it.value());
        banco.Insere(QStringLiteral("NfSaidI"), {l});
    }

    // Turns each type 50 record into one line: number, CFOP, series, rate, situation, then total,
    // base, exempt and others. The lines follow the key order of the buffer, not the order of
    // insertion. ICMS is not among them, so a case that cares about the tax checks vlrIcms itself.
    QStringList Linhas50()
    {
        QStringList r;
        for (const auto& [chave, l] : R().Tipo50.Linhas())
            r << QStringLiteral("%1 %2 [%3] %4 %5 %6 %7 %8 %9")
                     .arg(l.numNf, l.cfop, l.serieNf, l.aliqIcms, l.situacao)
                     .arg(l.vlrTotal)
                     .arg(l.baseCalc)
                     .arg(l.isenta)
                     .arg(l.outras);
        return r;
    }
    // Turns each type 54 record into number, item, product and value. The brackets make blanks
    // visible: an expense line has a product code of fourteen spaces.
    QStringList Itens54()
    {
        QStringList r;
        for (const auto& [chave, l] : R().Tipo54.Linhas())
            r << QStringLiteral("%1 %2 [%3] %4").arg(l.numNf, l.item, l.codProd).arg(l.valorTotal);
        return r;
    }
};

// Type 50 groups by rate while type 54 keeps one record per item. Items 1 and 2 at 17% give 10 + 2
// x 10 = 30 in one record, and item 3 at 7% gives 5 in another.
TEST_F(ConvenioNotas, ItemsOfOneRateAddUpInOneRecord)
{
    Nota(QStringLiteral("100"), QStringLiteral("1"));
    ItemNota(QStringLiteral("100"), QStringLiteral("1"), 1, QStringLiteral("000001"), 1, 10, 17);
    ItemNota(QStringLiteral("100"), QStringLiteral("1"), 2, QStringLiteral("000001"), 2, 10, 17);
    ItemNota(QStringLiteral("100"), QStringLiteral("1"), 3, QStringLiteral("000003"), 1, 5, 7);
    Gera();
    // The 7% record comes first although its item was inserted last, because "0700" sorts before
    // "1700".
    EXPECT_EQ(Linhas50(), (QStringList{QStringLiteral("000100 5102 [1] 0700 N 5 5 0 0"),
                                       QStringLiteral("000100 5102 [1] 1700 N 30 30 0 0")}));
    // rbegin() is the 17% record by that same order: 30 x 0.17 = 5.1. The tolerance allows for the
    // sum of two items in floating point.
    EXPECT_NEAR(R().Tipo50.Linhas().rbegin()->second.vlrIcms, 5.1, 1e-9);
    EXPECT_EQ(Itens54(),
              (QStringList{QStringLiteral("000100 001 [000001] 10"), QStringLiteral("000100 002 [000001] 20"),
                           QStringLiteral("000100 003 [000003] 5")}));
    // Three items but two different products, so product 000001 is listed once.
    EXPECT_EQ(R().Tipo75.Tamanho(), 2);
    // The record carries the customer's CNPJ and registration without punctuation. trimmed() keeps
    // the registration check independent of any padding to the field width.
    const Linha50& l = R().Tipo50.Linhas().begin()->second;
    EXPECT_EQ(l.cgc, u"44555666000199");
    EXPECT_EQ(l.inscricao.trimmed(), u"901234567");
    EXPECT_EQ(l.dtEntrada, u"10/03/2026");
}

// Cancelling clears the amounts and drops the item record, but freight and insurance still come
// out as type 54 lines.
TEST_F(ConvenioNotas, CancelledInvoiceKeepsItsExpenseLines)
{
    Nota(QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("00000001"), QStringLiteral("001"),
         {{QStringLiteral("Cancelado"), QStringLiteral("S")},
          {QStringLiteral("Frete"), 12.34},
          {QStringLiteral("Seguro"), 2.0}});
    ItemNota(QStringLiteral("101"), QStringLiteral("1"), 1, QStringLiteral("000001"), 1, 10, 17);
    Gera();
    // Situation "S" with rate 0000 and four zeros: the 17% item adds nothing, not even its rate.
    EXPECT_EQ(Linhas50(), QStringList{QStringLiteral("000101 5102 [1] 0000 S 0 0 0 0")});
    // Item number 991 holds the freight and 992 the insurance, with the amounts of the header.
    EXPECT_EQ(Itens54(), (QStringList{QStringLiteral("000101 991 [              ] 12.34"),
                                      QStringLiteral("000101 992 [              ] 2")}));
}

// An invoice whose order was imported from an order of type 56 is recorded with no values. Its
// CFOP is replaced too: 5929 for the customer in PR and 6929 for the one in SP, in place of the
// header's 5102.
TEST_F(ConvenioNotas, CouponCoveredInvoiceIsRecordedEmpty)
{
    for (const auto& [numero, cliente] : {std::pair{"102", "00000001"}, std::pair{"103", "00000002"}}) {
        // The order code, such as "P102", links the invoice to its PedidoC row; without the same
        // code on both sides the invoice would be treated as an ordinary one.
        const QString pedido = QStringLiteral("P") + QString::fromLatin1(numero);
        banco.Insere(QStringLiteral("PedidoC"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                  {QStringLiteral("TipoPedido"), QStringLiteral("51")},
                                                  {QStringLiteral("CodPedido"), pedido},
                                                  {QStringLiteral("CodCliente"), QString::fromLatin1(cliente)},
                                                  {QStringLiteral("CodPedidoImportado"), QStringLiteral("00000009")},
                                                  {QStringLiteral("TipoPedidoImportado"), QStringLiteral("56")}}});
        // The freight of 5 and the item of 10 are there to be ignored; they would show up as a
        // total or as type 54 lines if the coupon rule failed.
        Nota(QString::fromLatin1(numero), QStringLiteral("1"), QString::fromLatin1(cliente), QStringLiteral("001"),
             {{QStringLiteral("CodPedido"), pedido}, {QStringLiteral("Frete"), 5.0}});
        ItemNota(QString::fromLatin1(numero), QStringLiteral("1"), 1, QStringLiteral("000001"), 1, 10, 17);
    }
    Gera();
    // The series is three blanks instead of "1", and the rate falls to 0000.
    EXPECT_EQ(Linhas50(), (QStringList{QStringLiteral("000102 5929 [   ] 0000 N 0 0 0 0"),
                                       QStringLiteral("000103 6929 [   ] 0000 N 0 0 0 0")}));
    EXPECT_TRUE(Itens54().isEmpty());
}

// With SerieSintegra set to "UN", the invoice of series "A" leaves no type 50 record, and those of
// series "U" are written under "UN". The same records show how the registration depends on the
// customer.
TEST_F(ConvenioNotas, SintegraSeriesAndCustomerRegistration)
{
    Executa(QStringLiteral("update Filiais set SerieSintegra = 'UN'"));
    Nota(QStringLiteral("104"), QStringLiteral("A"));
    ItemNota(QStringLiteral("104"), QStringLiteral("A"), 1, QStringLiteral("000001"), 1, 10, 17);
    // A customer in EX gets fourteen zeros as CNPJ and ISENTO despite its registration 1234. For a
    // natural person in PR, 5555 also becomes ISENTO, while PR5555 is kept as it stands.
    const struct {
        const char* numero;
        const char* cliente;
        const char* esperado;
    } casos[] = {{"105", "00000003", "00000000000000 ISENTO         EX [UN]"},
                 {"106", "00000004", "44555666000199 ISENTO         PR [UN]"},
                 {"107", "00000005", "44555666000199 PR5555         PR [UN]"}};
    for (const auto& c : casos) {
        Nota(QString::fromLatin1(c.numero), QStringLiteral("U"), QString::fromLatin1(c.cliente));
        ItemNota(QString::fromLatin1(c.numero), QStringLiteral("U"), 1, QStringLiteral("000001"), 1, 10, 17);
    }
    Gera();
    QStringList r;
    // leftJustified(14) brings a short registration to a fixed width, so "ISENTO" takes eight more
    // blanks and the comparison holds whether or not the record is already padded.
    for (const auto& [chave, l] : R().Tipo50.Linhas())
        r << QStringLiteral("%1 %2 %3 [%4]").arg(l.cgc, l.inscricao.leftJustified(14), l.uf, l.serieNf);
    // Expected lines come from the case table alone, so a record for invoice 104 would make the
    // lists differ. The table has to stay in ascending invoice number, the order in which the
    // records come out.
    QStringList esperado;
    for (const auto& c : casos)
        esperado << QString::fromLatin1(c.esperado);
    EXPECT_EQ(r, esperado);
}

// Two invoices of 10 that differ in operation: one ends in exempt, the other in others.
TEST_F(ConvenioNotas, BooksDecideExemptOrOthers)
{
    // IsentoOutras is null so that the tax situation gives no answer of its own and the
    // operation's GeraLivros decides.
    Executa(QStringLiteral("insert into Cst (CodTribut, IsentoOutras) values ('040', null)"));
    Nota(QStringLiteral("108"), QStringLiteral("1"), QStringLiteral("00000001"), QStringLiteral("002"));
    ItemNota(QStringLiteral("108"), QStringLiteral("1"), 1, QStringLiteral("000002"), 1, 10, 0,
             {{QStringLiteral("CodTribut"), QStringLiteral("040")}});
    // The item is taxed at 17%, yet operation 003 moves the whole 10 to others and writes rate
    // 0000 with no base.
    Nota(QStringLiteral("109"), QStringLiteral("1"), QStringLiteral("00000001"), QStringLiteral("003"));
    ItemNota(QStringLiteral("109"), QStringLiteral("1"), 1, QStringLiteral("000001"), 1, 10, 17);
    Gera();
    EXPECT_EQ(Linhas50(), (QStringList{QStringLiteral("000108 5102 [1] 0000 N 10 0 10 0"),
                                       QStringLiteral("000109 5102 [1] 0000 N 10 0 0 10")}));
}

// When freight is taxed at the state's rate, it gets a type 50 record apart from the items,
// because one record holds one rate.
TEST_F(ConvenioNotas, FreightAtTheStateRateIsARecordOfItsOwn)
{
    // The freight record needs both rows: the setting that turns the state rate on, and the 18%
    // rate of PR, the customer's state. Operation 004 adds the third condition, that freight bears
    // ICMS.
    Executa(QStringLiteral("insert into ParaTlm (Id, ICMSFreteEstado) values (1, 'S')"));
    Executa(QStringLiteral("insert into Estados (Estado, Aliqicm) values ('PR', 18)"));
    Nota(QStringLiteral("110"), QStringLiteral("1"), QStringLiteral("00000001"), QStringLiteral("004"),
         {{QStringLiteral("Frete"), 20.0}});
    ItemNota(QStringLiteral("110"), QStringLiteral("1"), 1, QStringLiteral("000001"), 1, 100, 17);
    Gera();
    // The invoice total of 120 (100 + 20) stays whole in the 17% record, whose base is only the
    // item's 100. The 18% record carries base 20 with total 0, so adding the records up does not
    // count the freight twice.
    EXPECT_EQ(Linhas50(), (QStringList{QStringLiteral("000110 5102 [1] 1700 N 120 100 0 0"),
                                       QStringLiteral("000110 5102 [1] 1800 N 0 20 0 0")}));
    EXPECT_EQ(Itens54(), (QStringList{QStringLiteral("000110 001 [000001] 100"),
                                      QStringLiteral("000110 991 [              ] 20")}));
}

// Covers two paths that leave the usual item route: a header with no items, and a consumer invoice
// of series D1, which goes to types 61 and 61R instead of 50 and 54.
TEST_F(ConvenioNotas, InvoiceWithoutItemsAndConsumerSeries)
{
    // Without items the header totals are used: total 50, base 40, and the remaining 10 goes to
    // others. No item gives a rate, so it is 0000, and type 54 gets one line, 997, for the full
    // 50.
    Nota(QStringLiteral("111"), QStringLiteral("1"), QStringLiteral("00000001"), QStringLiteral("001"),
         {{QStringLiteral("TotalNF"), 50.0}, {QStringLiteral("BaseICM"), 40.0}, {QStringLiteral("TotalICM"), 6.8}});
    Nota(QStringLiteral("112"), QStringLiteral("D1"), QStringLiteral("00000001"), QStringLiteral("001"),
         {{QStringLiteral("TotalNF"), 30.0}, {QStringLiteral("BaseICM"), 30.0}});
    ItemNota(QStringLiteral("112"), QStringLiteral("D1"), 1, QStringLiteral("000001"), 3, 10, 17);
    Gera();
    // Comparing the whole list also proves that invoice 112 left nothing in type 50.
    EXPECT_EQ(Linhas50(), QStringList{QStringLiteral("000111 5102 [1] 0000 N 50 40 0 10")});
    EXPECT_EQ(Itens54(), QStringList{QStringLiteral("000111 997 [              ] 50")});
    // ASSERT and not EXPECT, because the next line dereferences begin(), which an empty buffer
    // does not allow.
    ASSERT_EQ(R().Tipo61.Tamanho(), 1);
    const Linha61& l = R().Tipo61.Linhas().begin()->second;
    // Series "D1" is split into series "D" and subseries "1".
    EXPECT_EQ(l.serieNf + QLatin1Char('/') + l.subSerie, u"D/1");
    // The record covers a range of numbers; a single invoice is both its start and its end.
    EXPECT_EQ(l.nfInic + QLatin1Char('-') + l.nfFim, u"000112-000112");
    EXPECT_DOUBLE_EQ(l.vlrTotal, 30);
    ASSERT_EQ(R().Tipo61R.Tamanho(), 1);
    const Linha61R& r = R().Tipo61R.Linhas().begin()->second;
    // The 61R record is the product's sum for the month: 3 units at 10 give a gross value of 30.
    EXPECT_EQ(r.mesAno + QLatin1Char(' ') + r.codProd + QLatin1Char(' ') + r.aliquotaIcms, u"032026 000001 1700");
    EXPECT_DOUBLE_EQ(r.valorBruto, 30);
    EXPECT_DOUBLE_EQ(r.quantidade, 3);
}

// With the import calculation on, an item of price 0 leaves nothing to work the base out from, and
// the run ends with an exception instead of writing a record.
TEST_F(ConvenioNotas, ImportInvoiceWithoutItemValueEndsTheRun)
{
    Executa(QStringLiteral("insert into ParaNF (Id, CalcBaseICMSImportacao) values (1, 1)"));
    // CFOP 3102 on the header and on the item marks the invoice as an import; the header default
    // of 5102 would not reach the gross-up.
    Nota(QStringLiteral("113"), QStringLiteral("1"), QStringLiteral("00000003"), QStringLiteral("001"),
         {{QStringLiteral("NOP"), QStringLiteral("3102")}});
    ItemNota(QStringLiteral("113"), QStringLiteral("1"), 1, QStringLiteral("000001"), 1, 0, 17,
             {{QStringLiteral("CFOP"), QStringLiteral("3102")}});
    // A try block is used because the text matters as well as the type: the message has to contain
    // the padded number 000113 so that the user can find the invoice. FAIL() is reached only if
    // Gera() returns normally.
    try {
        Gera();
        FAIL() << "the import gross-up has no base";
    } catch (const sql::ErroNotaConvenio& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("000113")), -1) << e.what();
    }
}

} // namespace
