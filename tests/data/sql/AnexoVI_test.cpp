// The PAF-ECF register read back from the machine, fiscal and sale rows.
#include "MovimentoTeste.h"

#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

using sql::teste::MovimentoTeste;

namespace {

// Builds the PAF-ECF register from rows written to a test database and checks it against figures
// worked out by hand. The fixture adds machine rows to the sale, item and product helpers of its
// base, and each database test inserts its rows first and then asks the data module for the
// register. Checks go from the list of machines to the coupons, payments, items and reductions
// under each one, with a last test for the totaliser codes alone. Rows must be in place before the
// register is built, because later inserts don't reach a list already made.
class AnexoVI : public ::testing::Test, public MovimentoTeste {
protected:
    // Inserts one PDVFISC row for a machine. The serial number goes in encoded, as SERIE plus the
    // number, and the tests expect it back in plain text, so the register has to decode it with
    // the same key. The order number is the machine code with a zero in front, so 001 is stored as
    // 0001, the machine code the sale and reduction rows in these tests use.
    void Maquina(const QString& maquina, const QString& numero, const QString& marca = QStringLiteral("MARCA"))
    {
        banco.Insere(QStringLiteral("PDVFISC"),
                     {{{QStringLiteral("codempresa"), QStringLiteral("01")},
                       {QStringLiteral("maquina"), maquina},
                       {QStringLiteral("NumeroMaquina"), numero},
                       {QStringLiteral("numSerie"), Funcoes()->CodificaIni(QStringLiteral("SERIE") + numero, 6)},
                       {QStringLiteral("Marca"), marca},
                       {QStringLiteral("NumeroOrdemECF"), QStringLiteral("0") + maquina},
                       {QStringLiteral("DataInstalacaoSB"), QStringLiteral("01/02/2025")}}});
    }
    // Builds the register for a single machine with its sale lists and hands those lists to the
    // caller. The collection dies at the end of this method, so R02, R04, R05 and R07 are swapped
    // into an object that outlives it; R01 is not carried over. Anything but exactly one machine
    // gives null, hence the ASSERT_TRUE in the callers. Call it after the sale rows are inserted,
    // and once per test, since it inserts machine 001 itself.
    std::unique_ptr<TAnexoVI> UmaMaquina()
    {
        Maquina(QStringLiteral("001"), QStringLiteral("1"));
        auto c = dm.MontaAnexoVI(1, dia, dia);
        if (!c || c->Count() != 1)
            return nullptr;
        auto anexo = std::make_unique<TAnexoVI>();
        std::swap(anexo->R02, c->GetItem(0)->R02);
        std::swap(anexo->R04, c->GetItem(0)->R04);
        std::swap(anexo->R05, c->GetItem(0)->R05);
        std::swap(anexo->R07, c->GetItem(0)->R07);
        anexo->NumSerie = c->GetItem(0)->NumSerie;
        return anexo;
    }
};

// Five machines go in and three come out: 009 is dropped for its demonstration brand and 010 for
// having no machine number. The three kept must come back in the order they were inserted.
TEST_F(AnexoVI, UmRegistroPorMaquinaNaOrdemDasLinhasSemADemonstracao)
{
    Maquina(QStringLiteral("001"), QStringLiteral("1"));
    Maquina(QStringLiteral("002"), QStringLiteral("2"));
    Maquina(QStringLiteral("003"), QStringLiteral("3"));
    Maquina(QStringLiteral("009"), QStringLiteral("9"), QStringLiteral("DEMONSTRAÇÃO"));
    Maquina(QStringLiteral("010"), QString());
    auto c = dm.MontaAnexoVI(0, dia, dia.addDays(2));
    ASSERT_TRUE(c);
    ASSERT_EQ(c->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c->GetItem(i)->NumeroMaquina, i + 1);
        EXPECT_EQ(c->GetItem(i)->NumSerie, QStringLiteral("SERIE%1").arg(i + 1));
        EXPECT_EQ(c->GetItem(i)->R01->NumeroOrdemECF, QStringLiteral("00%1").arg(i + 1));
        // The end of the period asked for is copied into each R01, here two days after the start.
        EXPECT_EQ(c->GetItem(i)->R01->DataFinal, dia.addDays(2));
        EXPECT_EQ(c->GetItem(i)->R01->DataInstalacaoSB, QDate(2025, 2, 1));
        // With 0 as the first argument the coupon list stays null; UmaMaquina passes 1 to get the
        // sale lists.
        EXPECT_EQ(c->GetItem(i)->R04, nullptr);
    }
}

// When the demonstration machine is the only one, nothing is left to report: the result is null,
// not an empty collection, and the operator gets one message. The message has to be scripted
// before the call that shows it.
TEST_F(AnexoVI, SoADemonstracaoDaNuloEAvisa)
{
    Maquina(QStringLiteral("009"), QStringLiteral("9"), QStringLiteral("DEMONSTRAÇÃO"));
    MessageScript script;
    script.Expect(QStringLiteral("Nenhum registro encontrado."), mtInformacao);
    EXPECT_EQ(dm.MontaAnexoVI(0, dia, dia), nullptr);
}

// Each case is one coupon, given by its payment columns and the totals and payment values expected
// from them. Change comes off the cash: 50 less 10 plus 20 by card is 60, listed as 40 and 20. The
// subtotal is the net value before discount and surcharge: 96 plus 5 less 1 is 100. With no
// payment at all, the cancelled coupon is worth its items, 17.90 plus 2.49, or 20.39.
TEST_F(AnexoVI, TotaisDoCupomEMeiosDePagamento)
{
    struct Caso {
        const char* nome;
        TestDatabase::Linha pagamento;
        double subtotal, liquido;
        std::vector<double> meios;
        std::vector<double> itens = {}; // the coupon's items, all cancelled with it
    };
    // Serves twice: as the whole payment row of the coupon cancelled while open, and as the extra
    // columns that mark each case's items as cancelled.
    const TestDatabase::Linha cancelado{{"Cancelado", QStringLiteral("S")}};
    const std::vector<Caso> casos{
        {"troco", {{"VlrDinheiro", 50.0}, {"VlrTroco", 10.0}, {"VlrCartao", 20.0}}, 60, 60, {40, 20}},
        {"desconto e acrescimo", {{"VlrDinheiro", 96.0}, {"VlrDesconto", 5.0}, {"VlrAcrescimo", 1.0}}, 100, 96, {96}},
        {"receber ticket carta frete",
         {{"VlrReceber", 3.0}, {"VlrTicket", 4.0}, {"VlrCartaFrete", 5.0}},
         12,
         12,
         {3, 4, 5}},
        // A coupon cancelled after it was paid keeps what it took; one cancelled while open
        // took nothing and is worth its items, as the printer cancelled them.
        {"cancelado depois de pago",
         {{"VlrDinheiro", 30.0}, {"VlrTroco", 5.1}, {"Cancelado", QStringLiteral("S")}},
         24.9,
         24.9,
         {24.9},
         {24.9}},
        {"cancelado aberto", cancelado, 20.39, 20.39, {}, {17.9, 2.49}},
    };
    for (size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].nome);
        TestDatabase::Linha l = casos[i].pagamento;
        // Coupon numbers are six digits with leading zeros, so the first case is 000001; items are
        // numbered the same way in three digits.
        const QString cupom = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        for (size_t k = 0; k < casos[i].itens.size(); ++k)
            Item(cupom, QStringLiteral("%1").arg(k + 1, 3, 10, QLatin1Char('0')), QStringLiteral("A"), 1,
                 casos[i].itens[k], 17, cancelado);
        l.insert(QStringLiteral("Cupom"), cupom);
        l.insert(QStringLiteral("Dt_Movimento"), dia);
        l.insert(QStringLiteral("CodEmpresa"), QStringLiteral("01"));
        l.insert(QStringLiteral("Pdv"), QStringLiteral("0001"));
        l.insert(QStringLiteral("Maquina"), QStringLiteral("0001"));
        l.insert(QStringLiteral("CodCliente"), QStringLiteral("SEMCAD"));
        banco.Insere(QStringLiteral("Encerra"), {l});
        auto r = dm.MontaR04(QStringLiteral("0001"), 1, dia, dia);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->Count(), 1);
        EXPECT_DOUBLE_EQ(r->GetItem(0)->SubTotal, casos[i].subtotal);
        EXPECT_DOUBLE_EQ(r->GetItem(0)->TotalLiquido, casos[i].liquido);
        EXPECT_EQ(r->GetItem(0)->NomeAdquirente, QString());
        // The period sales file reads the same coupon through another query, and both must reach
        // the same net value.
        auto c460 = dm.BuscaCuponsDia(QStringLiteral("01"), QStringLiteral("0001"), Dia());
        EXPECT_DOUBLE_EQ(c460->FieldByName(QStringLiteral("valorTotal")).toDouble(), casos[i].liquido);
        auto r07 = dm.MontaR07(QStringLiteral("0001"), 1, dia, dia);
        // A coupon that took no payment may give a null R07, so the loop checks the pointer and
        // leaves the vector empty, which is what that case expects.
        std::vector<double> meios;
        for (int j = 0; r07 && j < r07->Count(); ++j)
            meios.push_back(r07->GetItem(j)->Valor);
        EXPECT_EQ(meios, casos[i].meios);
        // Both tables are emptied after each case. Otherwise the second case would find two
        // coupons where it asserts one, and the day's totals would mix.
        banco.con().ExecutaDireto(QStringLiteral("delete from Encerra"));
        banco.con().ExecutaDireto(QStringLiteral("delete from VendPdv"));
    }
}

// One coupon with a sold item and a cancelled one, plus the day's reduction. It covers how R05
// describes each item and how R02 turns the stored text into numbers.
TEST_F(AnexoVI, ItensCanceladosESemProdutoEReducoes)
{
    // Type R is what makes the item count as own production, read back below as T.
    Produto(QStringLiteral("A"), {{QStringLiteral("TipoProd"), QStringLiteral("R")}});
    Cupom(QStringLiteral("000010"), {{QStringLiteral("CCF"), 7}});
    Item(QStringLiteral("000010"), QStringLiteral("001"), QStringLiteral("A"), 2, 10.0, 17);
    // No product has this code. The item must still be listed, so the register can't drop items
    // whose product is gone. Its cancelled value is 3 times 1.00.
    Item(QStringLiteral("000010"), QStringLiteral("002"), QStringLiteral("SUMIU"), 3, 1.0, 17,
         {{QStringLiteral("Cancelado"), QStringLiteral("S")}});
    banco.Insere(QStringLiteral("reducoesz"), {{{QStringLiteral("codempresa"), QStringLiteral("01")},
                                                {QStringLiteral("maquina"), QStringLiteral("0001")},
                                                {QStringLiteral("numserie"), QStringLiteral("S1")},
                                                {QStringLiteral("datamovimento"), dia},
                                                {QStringLiteral("crz"), QStringLiteral("12")},
                                                {QStringLiteral("coo"), QString()}}});
    // The day's Z: each item's partial totaliser is the one it went to, as R03 codes it.
    DetalheReducao(QStringLiteral("0001"), QStringLiteral("S1"), dia,
                   {{QStringLiteral("T1700"), 20.0}, {QStringLiteral("Can-T"), 3.0}});
    // The register is built here, after all the rows above.
    auto anexo = UmaMaquina();
    ASSERT_TRUE(anexo);
    ASSERT_TRUE(anexo->R05);
    ASSERT_EQ(anexo->R05->Count(), 2);
    const auto* vendido = anexo->R05->GetItem(0);
    EXPECT_EQ(vendido->Cancelamento, QStringLiteral("N"));
    EXPECT_EQ(vendido->QuantidadeCancelada, 0.0);
    EXPECT_EQ(vendido->ProducaoPropria, QStringLiteral("T"));
    EXPECT_EQ(vendido->CCF, 7);
    // T1700 is the first totaliser of the Z, so its code carries position 01.
    EXPECT_EQ(vendido->TotalizadorParcial, QStringLiteral("01T1700"));
    const auto* cancelado = anexo->R05->GetItem(1);
    EXPECT_EQ(cancelado->CodProd, QStringLiteral("SUMIU"));
    EXPECT_EQ(cancelado->Cancelamento, QStringLiteral("S"));
    EXPECT_EQ(cancelado->QuantidadeCancelada, 3.0);
    EXPECT_EQ(cancelado->ValorCancelado, 3.0);
    EXPECT_EQ(cancelado->TotalizadorParcial, QStringLiteral("Can-T"));
    ASSERT_TRUE(anexo->R02);
    // The reduction has no coupon number stored, and that reads as 0; the CRZ text 12 becomes the
    // number 12.
    EXPECT_EQ(anexo->R02->GetItem(0)->COO, 0);
    EXPECT_EQ(anexo->R02->GetItem(0)->CRZ, 12);
}

// A coupon cancelled after it was closed is cancelled in its R04: its items are no items
// cancelled one by one, and each keeps the totaliser of the day's Z it was sold under. An
// item cancelled by itself in a kept coupon stays under Can-T.
TEST_F(AnexoVI, CupomCanceladoDepoisDeFechadoMantemOsTotalizadoresDosItens)
{
    Produto(QStringLiteral("A"));
    Cupom(QStringLiteral("000010"), {{QStringLiteral("CCF"), 7}});
    Item(QStringLiteral("000010"), QStringLiteral("001"), QStringLiteral("A"), 1, 4.0, 17);
    // The one item cancelled by itself: quantity 1 and value 2.00, which the second expected row
    // repeats.
    Item(QStringLiteral("000010"), QStringLiteral("002"), QStringLiteral("A"), 1, 2.0, 17,
         {{QStringLiteral("Cancelado"), QStringLiteral("S")}});
    // The cancellation of the last coupon marks its closing row and every item row.
    Cupom(QStringLiteral("000011"), {{QStringLiteral("CCF"), 8}, {QStringLiteral("Cancelado"), QStringLiteral("S")}});
    Item(QStringLiteral("000011"), QStringLiteral("001"), QStringLiteral("A"), 2, 10.0, 17,
         {{QStringLiteral("Cancelado"), QStringLiteral("S")}});
    Item(QStringLiteral("000011"), QStringLiteral("002"), QStringLiteral("A"), 1, 5.0, 0,
         {{QStringLiteral("Cancelado"), QStringLiteral("S")}, {QStringLiteral("TipoAliqZero"), QStringLiteral("2")}});
    // Can-T holds 27.00: the 2.00 item plus the whole cancelled coupon, 20.00 and 5.00. F stands
    // at zero but must be in the table, because the substituted item of the cancelled coupon is
    // still coded under it.
    DetalheReducao(QStringLiteral("0001"), QStringLiteral("S1"), dia,
                   {{QStringLiteral("T1700"), 4.0}, {QStringLiteral("F"), 0.0}, {QStringLiteral("Can-T"), 27.0}});
    auto anexo = UmaMaquina();
    ASSERT_TRUE(anexo);
    ASSERT_TRUE(anexo->R04);
    ASSERT_EQ(anexo->R04->Count(), 2);
    EXPECT_EQ(anexo->R04->GetItem(1)->Cancelamento, QStringLiteral("S")) << "the coupon is cancelled in its R04";
    ASSERT_TRUE(anexo->R05);
    ASSERT_EQ(anexo->R05->Count(), 4);
    struct Esperado {
        const char* nome;
        std::string totalizador, cancelamento;
        double quantidadeCancelada, valorCancelado;
    };
    // Rows follow coupon and then item order. The last two have Cancelado S in the database and
    // must still read N with nothing cancelled, as the cancellation belongs to their coupon.
    const Esperado esperados[] = {
        {"sold in a kept coupon", "01T1700", "N", 0, 0},
        {"cancelled by itself", "Can-T", "S", 1, 2},
        {"taxed, of the cancelled coupon", "01T1700", "N", 0, 0},
        {"substituted, of the cancelled coupon", "F1", "N", 0, 0},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(esperados[i].nome);
        const TDetalheCupomFiscal& item = *anexo->R05->GetItem(i);
        EXPECT_EQ(item.TotalizadorParcial.toStdString(), esperados[i].totalizador);
        EXPECT_EQ(item.Cancelamento.toStdString(), esperados[i].cancelamento);
        EXPECT_EQ(item.QuantidadeCancelada, esperados[i].quantidadeCancelada);
        EXPECT_EQ(item.ValorCancelado, esperados[i].valorCancelado);
    }
}

TEST(CodigoTotalizadorR03, PorPrimeiroCaractere)
{
    EXPECT_EQ(TDmFireBird::CodigoTotalizadorR03(QStringLiteral("T1700"), 1), QStringLiteral("01T1700"));
    EXPECT_EQ(TDmFireBird::CodigoTotalizadorR03(QStringLiteral("F"), 1), QStringLiteral("F1"));
    EXPECT_EQ(TDmFireBird::CodigoTotalizadorR03(QStringLiteral("F"), 17), QStringLiteral("F1"))
        << "F after the 16 rates is still the first F";
    EXPECT_EQ(TDmFireBird::CodigoTotalizadorR03(QStringLiteral("I"), 19), QStringLiteral("I1"));
    EXPECT_EQ(TDmFireBird::CodigoTotalizadorR03(QStringLiteral("FS1"), 5), QStringLiteral("FS1"));
    EXPECT_EQ(TDmFireBird::CodigoTotalizadorR03(QStringLiteral("OPNF"), 21), QStringLiteral("OPNF"));
    EXPECT_EQ(TDmFireBird::CodigoTotalizadorR03(QStringLiteral("CANC"), 9), QStringLiteral("CANC"));
}

} // namespace
