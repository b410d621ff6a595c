// The Sweda counters, dates and checks, the X and Z and the fiscal-memory reading.
#include "SwedaTeste.h"

#include "standins/swecf/RespostasSwecf.h"

using teste_sweda::kAgora;
using teste_sweda::SwedaTeste;

namespace {

// Asks the driver for counters, dates, the grand total and the serial, then issues the X, the Z
// and the fiscal-memory reading, and compares the results with the simulated printer's state.
// Tests set that state beforehand and clear the driver's caches where a kept value would answer
// for the printer. The count of a command in the log tells an answer from memory from a fresh one,
// and shows that repeated readings stop at a bound. Refusals are set, and their messages expected,
// before the call that meets them.
TEST_F(SwedaTeste, COOComSeisDigitosGuardado)
{
    Altera([](simecf::Estado& e) { e.coo = 123; });
    driver().cacheCOO.clear();
    QString coo;
    driver().RetornaCOO(coo);
    EXPECT_EQ(coo, QStringLiteral("000123"));
    const int antes = Quantas(QStringLiteral(".271"));
    driver().RetornaCOO(coo);
    EXPECT_EQ(Quantas(QStringLiteral(".271")), antes) << "da memória";
}

TEST_F(SwedaTeste, COORecusadoNaoFicaNaMemoria)
{
    Altera([](simecf::Estado& e) { e.coo = 77; });
    driver().cacheCOO.clear();
    // Both refusals are used up by the first query, which sends the command twice, so the second
    // query meets a printer that answers.
    Recusa(QStringLiteral(".271"), swecf::kComandoInvalido, 2);
    ctx.mensagens.Expect(QStringLiteral("O comando enviado não existe."), mtAlerta);
    QString coo;
    driver().RetornaCOO(coo);
    EXPECT_TRUE(coo.isEmpty());
    driver().RetornaCOO(coo);
    EXPECT_EQ(coo, QStringLiteral("000077")) << "a próxima consulta pergunta à impressora";
}

// A zero read again up to the bound is the printer's own: a new printer's. It is not kept,
// so the coupon that follows is read from the printer.
TEST_F(SwedaTeste, COOZeroParaSempreTemLimiteEValeZero)
{
    Altera([](simecf::Estado& e) { e.coo = 0; });
    driver().cacheCOO.clear();
    const int antes = Quantas(QStringLiteral(".271"));
    QString coo;
    driver().RetornaCOO(coo);
    EXPECT_EQ(coo, QStringLiteral("000000"));
    // The bound is three readings of .271 for a single query.
    EXPECT_EQ(Quantas(QStringLiteral(".271")) - antes, 3);
    Altera([](simecf::Estado& e) { e.coo = 1; });
    driver().RetornaCOO(coo);
    EXPECT_EQ(coo, QStringLiteral("000001"));
}

TEST_F(SwedaTeste, ContadoresEDatas)
{
    Altera([](simecf::Estado& e) {
        e.identidade.cro = 4;
        e.identidade.numeroEcf = QStringLiteral("012");
        e.movimento = QDate(2024, 3, 15);
    });
    driver().cacheCRO.clear();
    driver().cacheDataMovimento.clear();
    // ultimaZ starts with text, so finding it empty proves that the method cleared it and did not
    // just leave it alone.
    QString cro, ecf, movimento, ultimaZ = QStringLiteral("x"), movimentoZ;
    driver().RetornaCRO(cro);
    driver().RetornaNumeroECF(ecf);
    driver().RetornaDataMovimento(movimento);
    driver().RetornaDataUltimaReducao(ultimaZ);
    driver().RetornaDataMovimentoUltimaReducao(movimentoZ);
    // Counter and printer number are filled with zeros to four digits: 4 gives 0004 and 012 gives
    // 0012.
    EXPECT_EQ(cro, QStringLiteral("0004"));
    EXPECT_EQ(ecf, QStringLiteral("0012"));
    EXPECT_EQ(movimento, QStringLiteral("15/03/24"));
    EXPECT_TRUE(ultimaZ.isEmpty());
    // Before the first Z this date is a single blank, while the date of the last Z above is empty;
    // a caller has to allow for both.
    EXPECT_EQ(movimentoZ, QStringLiteral(" "));
}

TEST_F(SwedaTeste, GrandeTotalComDezoitoDigitos)
{
    Altera([](simecf::Estado& e) { e.grandeTotal = 123456789; });
    ctx.ambiente.GuardaIdentidadeImpressora();
    QString gt;
    driver().RetornaGrandeTotal(gt);
    EXPECT_EQ(gt, QStringLiteral("000000000123456789"));
    // Not cached: a sale moves it.
    Item(QStringLiteral("1"), 1, 10.0);
    ASSERT_TRUE(Vende());
    driver().RetornaGrandeTotal(gt);
    // The sale of 10.00 adds 1000 cents: 123456789 + 1000 = 123457789.
    EXPECT_EQ(gt, QStringLiteral("000000000123457789"));
}

TEST_F(SwedaTeste, GrandeTotalIlegivelFicaVazio)
{
    const struct {
        const char* nome;
        int resposta;
        QString mensagem;
    } casos[] = {
        {"recusado", swecf::kComandoInvalido, QStringLiteral("O comando enviado não existe.")},
        {"sem a chave", swecf::kSemChave, QStringLiteral(".-0002ERRO-COMANDO INVALIDO")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Two refusals, to cover the repeated sending as well. In the second case the printer's
        // own reply text is shown, as no sentence replaces it.
        Recusa(QStringLiteral(".271"), c.resposta, 2);
        ctx.mensagens.Expect(c.mensagem, mtAlerta);
        QString gt = QStringLiteral("x");
        driver().RetornaGrandeTotal(gt);
        EXPECT_TRUE(gt.isEmpty());
        ctx.mensagens.VerifyAndClear();
    }
}

TEST_F(SwedaTeste, SerieComparadaSemBrancos)
{
    EXPECT_TRUE(driver().VerificaSerie());
    // A serial shorter than the reply's 8 characters comes back padded with blanks.
    Altera([](simecf::Estado& e) { e.identidade.serie = QStringLiteral("SW01"); });
    // Stores SW01 as the expected serial. SW02 below is not stored, and that is what makes the
    // last check fail.
    ctx.ambiente.GuardaIdentidadeImpressora();
    EXPECT_TRUE(driver().VerificaSerie());
    Altera([](simecf::Estado& e) { e.identidade.serie = QStringLiteral("SW02"); });
    ctx.mensagens.Expect(QStringLiteral("Impressora foi trocada ou não configurada."), mtAlerta);
    EXPECT_FALSE(driver().VerificaSerie());
}

TEST_F(SwedaTeste, RelogioDaImpressora)
{
    struct Caso {
        const char* nome;
        int minutos;
        bool ok;
    };
    // Fifteen minutes is still accepted and sixteen is not, and the cases cover a printer both
    // behind and ahead of the computer.
    for (const Caso& c : {Caso{"14 minutos atrás", -14, true}, Caso{"15 minutos à frente", 15, true},
                          Caso{"16 minutos atrás", -16, false}}) {
        Altera([&](simecf::Estado& e) { e.relogio.fixo = kAgora.addSecs(c.minutos * 60); });
        if (!c.ok)
            ctx.mensagens.ExpectMatching(QStringLiteral("^Data/Hora da impressora difere da Data/Hora do sistema!"),
                                         mtErro);
        EXPECT_EQ(driver().VerificaDataHora(), c.ok) << c.nome;
        if (c.ok) {
            // The hour kept is the printer's: 14 minutes before kAgora in the first case.
            EXPECT_EQ(driver().horaImpressora, kAgora.addSecs(c.minutos * 60).toString(QStringLiteral("HH:mm")));
        }
        ctx.mensagens.VerifyAndClear();
    }
}

TEST_F(SwedaTeste, XEZ)
{
    ASSERT_TRUE(driver().LeituraX());
    EXPECT_EQ(Documentos(QStringLiteral("LX")), 1);
    ASSERT_TRUE(driver().ReducaoZ());
    // The date follows the command as ddMMyy: 150324 is 15 March 2024.
    EXPECT_EQ(Ultimo(QStringLiteral(".14N")), Quadro(QStringLiteral(".14N150324")));
    const simecf::Estado e = Estado();
    EXPECT_EQ(e.crz, 1);
    EXPECT_EQ(e.memoriaFiscal.size(), 1);
}

TEST_F(SwedaTeste, LeituraDaMemoriaFiscal)
{
    // The two reductions are made directly on the simulated printer, each under its own date, so
    // the memory holds records 1 and 2 before the driver reads it.
    for (int dia : {13, 14}) {
        Altera([dia](simecf::Estado& e) {
            e.relogio.fixo = QDateTime(QDate(2024, 3, dia), QTime(22, 0));
            simecf::ImpressoraSimulada(e).ReducaoZ();
        });
    }
    const std::unique_ptr<QStringList> impressa =
        driver().LeituraMemoriaFiscalReducao(QStringLiteral("1"), QStringLiteral("12345"), false);
    EXPECT_TRUE(impressa->isEmpty());
    // Each bound takes four digits: 1 becomes 0001, and 12345 is cut to 1234.
    EXPECT_EQ(Ultimo(QStringLiteral(".15")), Quadro(QStringLiteral(".1500011234")));
    EXPECT_TRUE(Papel().contains(QStringLiteral("Registros: 2")));

    const std::unique_ptr<QStringList> linhas =
        driver().LeituraMemoriaFiscalReducao(QStringLiteral("1"), QStringLiteral("2"), true);
    // The simulated printer works on a state it can modify, so it gets a copy that lives until the
    // end of this expression; the state file is not touched.
    const QStringList simuladas =
        simecf::ImpressoraSimulada(*std::make_unique<simecf::Estado>(Estado())).LeituraMemoriaFiscal(1, 2, false);
    QStringList semRepetidas;
    // A line is dropped when the text gathered so far contains it, even as part of a longer line:
    // after "Total 10" a line "Total 1" would go too. The expected list has to use the driver's
    // rule to match it.
    for (const QString& l : simuladas)
        if (!semRepetidas.join(QStringLiteral("\r\n")).contains(l))
            semRepetidas << l;
    EXPECT_LT(semRepetidas.size(), simuladas.size()) << "a leitura tem linhas repetidas";
    EXPECT_EQ(*linhas, semRepetidas);
    // The end reply is a refusal in the printer's words, which the exchange sends once more.
    EXPECT_EQ(Quantas(QStringLiteral(".41S")), simuladas.size() + 1) << "até a resposta final";
}

TEST_F(SwedaTeste, LeituraSemRespostaFinalTemLimite)
{
    Altera([](simecf::Estado& e) {
        e.relogio.fixo = QDateTime(QDate(2024, 3, 14), QTime(22, 0));
        simecf::ImpressoraSimulada(e).ReducaoZ();
    });
    // The count of -1 keeps the refusal in force for the whole test, so the reading has to stop by
    // itself, here after three sendings.
    Recusa(QStringLiteral(".41S"), swecf::kTempoEsgotado, -1);
    const std::unique_ptr<QStringList> linhas =
        driver().LeituraMemoriaFiscalReducao(QStringLiteral("1"), QStringLiteral("1"), true);
    EXPECT_EQ(linhas->size(), 1) << "só a primeira linha";
    EXPECT_EQ(Quantas(QStringLiteral(".41S")), 3);
}

} // namespace
