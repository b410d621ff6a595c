// A sold fuelling written back as pending when its item or coupon is cancelled.
#include "PostoTeste.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::PostoTeste;

// The expected row in the test that reads these columns lists its values by position, so both must
// keep the same order.
const QStringList kColunas{QStringLiteral("DATA"),        QStringLiteral("HORA"),     QStringLiteral("CODBICO"),
                           QStringLiteral("COMBUSTIVEL"), QStringLiteral("LITRAGEM"), QStringLiteral("VALOR"),
                           QStringLiteral("CODPROD"),     QStringLiteral("CODGRADE"), QStringLiteral("PRECOUNIT"),
                           QStringLiteral("DESCONTO"),    QStringLiteral("CONTROLE"), QStringLiteral("ENCERRANTEFINAL"),
                           QStringLiteral("EMITIDO")};

class RestauraAbastecimento : public ::testing::Test {
protected:
    // Item 001 has a nozzle and item 002 a null one. The sold 20.5 and the pump's 20.6 litres
    // differ on purpose, so a test can tell which one is used; the pump's figure matches its
    // counters, 1000.0 - 979.4 = 20.6.
    void SetUp() override
    {
        p.Cupom(QStringLiteral("000042"));
        p.Item(QStringLiteral("000042"), QStringLiteral("01/01"),
               {{QStringLiteral("QUANTIDADE"), 20.5},
                {QStringLiteral("LITRAGEMBOMBA"), 20.6},
                {QStringLiteral("CODGRADE"), QStringLiteral("0000")},
                {QStringLiteral("ENCERRANTEFINAL"), 1000.0},
                {QStringLiteral("ENCERRANTEINICIAL"), 979.4},
                {QStringLiteral("HORAMOV"), QStringLiteral("09:30:00")},
                {QStringLiteral("CANCELADO"), QStringLiteral("N")}});
        p.Item(QStringLiteral("000042"), QVariant(), {{QStringLiteral("ITEM"), QStringLiteral("002")}});
    }
    PostoTeste p;
};

// Priced at the nozzle's price now, not the price it was sold at.
TEST_F(RestauraAbastecimento, PendenteDeNovoAoPrecoAtualDoBico)
{
    p.v.banco.con().ExecutaDireto(QStringLiteral("update BOMBAS set PRECOVENDA = 5.99 where CODBICO = '01/01'"));
    // The numbers are passed without leading zeros, yet 42 and 1 must still find coupon 000042 and
    // item 001.
    ASSERT_TRUE(p.dm().RestauraAbastecimento(QStringLiteral("42"), QStringLiteral("1"), QStringLiteral("1"),
                                             QStringLiteral("09:30:00")));
    // The litres come from the pump, 20.6, but the amount from the sold quantity: 20.5 x 5.99 =
    // 122.795, stored as 122.79. Using the pump's litres would give 123.39.
    EXPECT_EQ(p.v.Le(QStringLiteral("MVABAST"), kColunas),
              (TestDatabase::Lidas{{"15/03/2024", "09:30:00", "01/01", "GASOLINA COMUM", "20,6", "122,79", "GAS",
                                    "0000", "5,99", "0", "CTRL1", "1000", "N"}}));
}

TEST_F(RestauraAbastecimento, ItemSemBicoOuDeOutraEmpresaNaoGravaNada)
{
    EXPECT_FALSE(p.dm().RestauraAbastecimento(QStringLiteral("000042"), QStringLiteral("01"), QStringLiteral("2"),
                                              QStringLiteral("09:31:00")))
        << "no nozzle";
    // The arguments are the ones that find item 001 under company 01, so only the company taken
    // from the settings can make this call fail.
    p.v.params().LocalConfig.CODEMPRESA = QStringLiteral("02");
    EXPECT_FALSE(p.dm().RestauraAbastecimento(QStringLiteral("000042"), QStringLiteral("01"), QStringLiteral("1"),
                                              QStringLiteral("09:30:00")))
        << "another company's item";
    EXPECT_EQ(p.v.Conta(QStringLiteral("MVABAST")), 0);
}

TEST_F(RestauraAbastecimento, FalhaDoBancoMostraOMotivoERespondeFalso)
{
    // The exception must exist before the trigger whose body names it. The trigger then refuses
    // each insert into MVABAST with a text the test can recognise.
    p.v.banco.con().ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
    p.v.banco.con().ExecutaDireto(
        QStringLiteral("CREATE TRIGGER RECUSA_MVABAST FOR MVABAST BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END"));
    MessageScript mensagens;
    // The (?s) lets the dot cross line breaks, as the database's reason may stand on a later line
    // than the fixed opening.
    mensagens.ExpectMatching(QStringLiteral("(?s)^Erro ao cancelar o abastecimento vendido\\. .*recusado pelo teste"),
                             mtInformacao);
    // The failure is shown to the user and answered with false; no exception leaves the call.
    EXPECT_FALSE(p.dm().RestauraAbastecimento(QStringLiteral("000042"), QStringLiteral("01"), QStringLiteral("1"),
                                              QStringLiteral("09:30:00")));
}

// The whole coupon gives back only what is still sold: an item cancelled before already
// gave its fuelling back.
TEST_F(RestauraAbastecimento, CupomInteiroSoOsItensAindaVendidos)
{
    // A cancelled item with its own nozzle and hour, so a row wrongly written for it would stand
    // out as 01/03 at 09:40:00.
    p.Item(QStringLiteral("000042"), QStringLiteral("01/03"),
           {{QStringLiteral("ITEM"), QStringLiteral("003")},
            {QStringLiteral("QUANTIDADE"), 10.0},
            {QStringLiteral("HORAMOV"), QStringLiteral("09:40:00")},
            {QStringLiteral("CANCELADO"), QStringLiteral("S")}});
    // Of the three items, 002 has no nozzle and 003 is cancelled, which leaves one row. Its hour,
    // 09:30:00, is not passed in and equals the HORAMOV of item 001.
    p.dm().RestauraAbastecimentosCupom();
    EXPECT_EQ(p.v.Le(QStringLiteral("MVABAST"), {QStringLiteral("CODBICO"), QStringLiteral("HORA")}),
              (TestDatabase::Lidas{{"01/01", "09:30:00"}}));
}

} // namespace
