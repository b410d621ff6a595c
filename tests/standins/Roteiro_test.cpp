// The pump controller's script: the rows it writes, the lines it refuses, and a stop that
// cuts a long wait short.
#include "standins/bombas/Roteiro.h"

#include "harness/Espera.h"
#include "harness/FixedClock.h"
#include "harness/FuelFixture.h"
#include "harness/TestDatabase.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Nozzles 01/01 (totaliser from 1000) and 01/03 of one tank of "GAS" at 5,00.
class RoteiroTest : public ::testing::Test {
protected:
    // Each row names one made before it, the tank its product and the nozzles their tank, so the
    // order stays. Nozzle 01/03 gets no starting totaliser and counts from zero.
    RoteiroTest()
    {
        posto.Produto(QStringLiteral("GAS"), QStringLiteral("GASOLINA COMUM"));
        posto.Tanque(QStringLiteral("01"), QStringLiteral("GAS"));
        posto.Bico(QStringLiteral("01/01"), QStringLiteral("01"), {{QStringLiteral("ENCERRANTEINI"), 1000.0}});
        posto.Bico(QStringLiteral("01/03"), QStringLiteral("01"));
    }
    // The expected rows are compared by position, so a column added or moved here changes them
    // all; EMITIDO stays last because a test reads it as the last value of the last row.
    TestDatabase::Lidas Abastecimentos()
    {
        return banco.Le(QStringLiteral("MVABAST"),
                        {QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CODBICO"),
                         QStringLiteral("COMBUSTIVEL"), QStringLiteral("LITRAGEM"), QStringLiteral("VALOR"),
                         QStringLiteral("PRECOUNIT"), QStringLiteral("CODPROD"), QStringLiteral("CODGRADE"),
                         QStringLiteral("ENCERRANTEFINAL"), QStringLiteral("ID"), QStringLiteral("SEQUENCIA"),
                         QStringLiteral("EMITIDO")});
    }

    TestDatabase banco;
    FuelFixture posto{banco};
};

TEST_F(RoteiroTest, AbasteceComEncerranteCorrendoPorBicoEMudaOStatus)
{
    FixedClockGuard relogio(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
    bombas::Concentrador c(banco.Parametros());
    // The comment and the empty line write nothing, extra spaces are ignored and litres may carry
    // a comma or a point: "10,5" and "2.25" are both read as decimals.
    bombas::RodaRoteiro(c, {QStringLiteral("# manhã"), QString(),
                            QStringLiteral("abastece 01/01 10,5 15/03/2024 08:00:00"),
                            QStringLiteral("  abastece  01/03 2.25 15/03/2024 08:01:00"),
                            QStringLiteral("abastece 01/01 4"), QStringLiteral("status 01/03 B")});
    using L = std::vector<std::string>;
    // The unit price is 5, so 10,5 litres cost 52,5 and take nozzle 01/01 from 1000 to 1010,5; its
    // next 4 litres cost 20 and end at 1014,5. ID counts over the whole table, while SEQUENCIA
    // counts per nozzle, hence 1, 1, 2.
    EXPECT_EQ(Abastecimentos(), (TestDatabase::Lidas{L{"15/03/2024", "08:00:00", "01/01", "GASOLINA COMUM", "10,5",
                                                       "52,5", "5", "GAS", "0000", "1010,5", "1", "1", ""},
                                                     L{"15/03/2024", "08:01:00", "01/03", "GASOLINA COMUM", "2,25",
                                                       "11,25", "5", "GAS", "0000", "2,25", "2", "1", ""},
                                                     L{"15/03/2024", "10:20:30", "01/01", "GASOLINA COMUM", "4", "20",
                                                       "5", "GAS", "0000", "1014,5", "3", "2", ""}}))
        << "the time from the clock when the line has none";
    EXPECT_EQ(banco.Le(QStringLiteral("BOMBAS"), {QStringLiteral("STATUSBICO")}), (TestDatabase::Lidas{{"L"}, {"B"}}));

    bombas::Concentrador semEncerrantes(banco.Parametros(), false);
    bombas::Abastecimento a;
    a.codBico = QStringLiteral("01/01");
    a.litros = 1;
    a.quando = QDateTime(QDate(2024, 3, 15), QTime(11, 0));
    // Makes the row carry "N" in EMITIDO; the rows the script wrote left it empty.
    a.emitidoNulo = false;
    const bombas::Gravado g = semEncerrantes.Abastece(a);
    EXPECT_EQ(g.encerranteFinal, 0) << "a controller without totalisers";
    EXPECT_EQ(g.id, 4) << "IDs go on from the table's";
    EXPECT_EQ(Abastecimentos().back().back(), "N");
}

TEST_F(RoteiroTest, LinhaIlegivelParaORoteiroENomeiaALinha)
{
    struct Caso {
        const char* nome;
        const char* linha;
    };
    const Caso casos[] = {
        {"litros sem numero", "abastece 01/01 dez"},
        {"data sem hora", "abastece 01/01 10 15/03/2024"},
        {"data impossivel", "abastece 01/01 10 31/02/2024 08:00:00"},
        {"espera sem numero", "espera logo"},
        {"status sem letra", "status 01/01"},
        {"acao desconhecida", "bombeia 01/01 10"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        bombas::Concentrador con(banco.Parametros());
        try {
            bombas::RodaRoteiro(con, {QStringLiteral("# linha 1"), QStringLiteral("status 01/01 X"),
                                      QString::fromUtf8(c.linha), QStringLiteral("status 01/01 Y")});
            ADD_FAILURE() << "accepted";
        } catch (const bombas::ErroRoteiro& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("linha 3 ilegível: "))) << e.what();
        }
        EXPECT_EQ(banco.Le(QStringLiteral("BOMBAS"), {QStringLiteral("STATUSBICO")}).front().front(), "X")
            << "the lines before ran, the ones after did not";
    }
    EXPECT_TRUE(Abastecimentos().empty());
}

// The controller runs on a thread of its own; a stop ends its wait and nothing after it runs.
TEST_F(RoteiroTest, PararEncerraAEsperaEOQueVemDepois)
{
    bombas::Concentrador c(banco.Parametros());
    // Atomic because this thread sets it while the controller's thread reads it. The lambda holds
    // it and c by reference, so both must outlive the thread, which the join below ensures.
    std::atomic<bool> parar = false;
    std::thread controlador([&] {
        bombas::RodaRoteiro(
            c, {QStringLiteral("status 01/01 A"), QStringLiteral("espera 20000"), QStringLiteral("status 01/01 Z")},
            &parar);
    });
    const auto status = [&] {
        return banco.Le(QStringLiteral("BOMBAS"), {QStringLiteral("STATUSBICO")}).front().front();
    };
    // The A shows that the first line ran, so the stop finds the script at its wait or about to
    // enter it, not before its start.
    AguardaCondicao([&] { return status() == "A"; });
    parar = true;
    // Joined before the last look: once the thread has ended, no later line can still write Z.
    controlador.join();
    EXPECT_EQ(status(), "A");
}

} // namespace
