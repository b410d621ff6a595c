// The Daruma driver's loading, return codes, status decoding, printer checks and cached
// counters, over libDaruma32.so and the simulated printer.
#include "DarumaTeste.h"

#include "core/config/classParamEcf.h"
#include "devices/daruma/FuncoesDaruma.h"

using teste_daruma::DarumaTeste;
using teste_daruma::kAgora;

namespace {

class DarumaConexao : public DarumaTeste {};

// The log setting goes in through the constructor because the library is already loaded, and its
// log switch already called, by the time a test body runs. Setting it inside a test would come too
// late for the call that is checked.
class DarumaComLog : public DarumaTeste {
protected:
    DarumaComLog() : DarumaTeste(Ini().Set(QStringLiteral("LOCALCONFIG"), QStringLiteral("LOG"), QStringLiteral("SIM")))
    {
    }
};

} // namespace

// This is a plain TEST because the fixture maps the driver to the simulated library, which would
// make loading succeed. Here VORPANE_HOME points at the context's own folder and the driver is
// built by hand.
TEST(DarumaCarga, MissingLibraryRaisesItsText)
{
    DriverContext ctx;
    qputenv("VORPANE_HOME", QFile::encodeName(ctx.pasta.Path()));
    TDaruma driver;
    QString texto;
    // The text starts out empty, so a load that throws nothing also fails the comparison below.
    try {
        driver.CarregaDll();
    } catch (const ErroCarregaDll& e) {
        texto = e.Texto();
    }
    EXPECT_EQ(texto, QStringLiteral("Não foi possível carregar a biblioteca DARUMA32.DLL!\rO ECF pode não funcionar "
                                    "corretamente."));
    // The variable belongs to the whole process, so it is removed before other tests run. The
    // check above is an EXPECT, not an ASSERT, so this line is reached even when the text differs.
    qunsetenv("VORPANE_HOME");
}

TEST_F(DarumaConexao, LoadingOpensNoPortAndSwitchesTheLibraryLogOff)
{
    EXPECT_TRUE(driver().Daruma().Ausentes().isEmpty()) << driver().Daruma().Ausentes().join(u',').toStdString();
    EXPECT_EQ(Quantas(QStringLiteral("Daruma_FI_AbrePortaSerial")), 0);
    EXPECT_EQ(Argumentos(QStringLiteral("Daruma_Registry_Log")).at(0).toString(), QStringLiteral("0"));
    // Installing another printer replaces the Daruma driver. The number of logged calls must stay
    // the same across the swap, whatever had been called before it.
    const qsizetype antes = NumeroChamadas();
    Contexto().InstalaImpressoraFiscal(std::make_unique<TZuvImp>());
    EXPECT_EQ(NumeroChamadas(), antes) << "nothing closes a port when the driver goes";
}

TEST_F(DarumaComLog, LogOnSwitchesTheLibraryLogOn)
{
    EXPECT_EQ(Argumentos(QStringLiteral("Daruma_Registry_Log")).at(0).toString(), QStringLiteral("1"));
    // Loading leaves the port closed, so the single opening counted below belongs to
    // PreparaOperacao.
    EXPECT_TRUE(driver().PreparaOperacao());
    EXPECT_EQ(Quantas(QStringLiteral("Daruma_FI_AbrePortaSerial")), 1);
}

// The injected status must be in place before each question, because a return code of 0 makes
// TrataRetorno consult it, while codes 1 and -9 are settled without it.
TEST_F(DarumaConexao, ReturnCodesAndStatus)
{
    EXPECT_FALSE(driver().TrataRetorno(-9)) << "an unknown code fails without a message";
    EXPECT_TRUE(driver().TrataRetorno(1));

    UltimoStatus(6, 0, 1);
    ctx.mensagens
        .Expect(QStringLiteral("Comando Nao Executado!! - \rVerifique se a Impressora está Online.\r\n"), mtInformacao)
        .Expect(QStringLiteral("Erro de comunicação, a Função nao conseguiu enviar o comando"), mtErro);
    EXPECT_FALSE(driver().TrataRetorno(0)) << "the status first, then the code's text";
    ctx.mensagens.VerifyAndClear();

    // 66 is 64 + 2, two conditions reported in one byte. Neither stops the operation, so
    // VerificaStatus still answers true and only records status 4 for the little paper.
    UltimoStatus(6, 66, 0);
    EXPECT_TRUE(driver().VerificaStatus()) << "little paper and coupon open";
    EXPECT_EQ(ctx.status, QList<int>{4});

    UltimoStatus(6, 128, 0);
    ctx.mensagens.Expect(QStringLiteral("Papel Acabou!!\r\n"), mtInformacao);
    EXPECT_FALSE(driver().VerificaStatus());
    ctx.mensagens.VerifyAndClear();

    // Both status bytes are zero here. Changing only the first value from 6 to 21 is enough to
    // make the check fail and ask for the program to end, which the context counts instead of
    // ending the process.
    UltimoStatus(21, 0, 0);
    ctx.mensagens.Expect(QStringLiteral("Vorpane - ECF - Erro Fatal na Impressora"), mtInformacao);
    EXPECT_FALSE(driver().VerificaStatus()) << "a fatal printer never passes for done";
    EXPECT_EQ(ctx.terminacoes, 1);
}

TEST_F(DarumaConexao, PaperOutStopsAndLittlePaperPauses)
{
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("fim"); });
    ctx.mensagens.Expect(QStringLiteral("Impressora sem Papel!!!"), mtInformacao);
    EXPECT_FALSE(driver().VerificaPapel());
    EXPECT_EQ(ctx.status, QList<int>{5});
    // The context accumulates the statuses, so without this the second comparison would see 5
    // followed by 4.
    ctx.status.clear();
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("pouco"); });
    EXPECT_TRUE(driver().VerificaPapel());
    EXPECT_EQ(ctx.status, QList<int>{4});
    // The pauses are not cleared between the two checks, so a list with one entry also shows that
    // running out of paper added no pause.
    EXPECT_EQ(ctx.pausas, QList<int>{1000});
}

TEST_F(DarumaConexao, SerialReadOnceAndCompared)
{
    EXPECT_TRUE(driver().VerificaSerie());
    // The fault covers one call. The failed read gives two messages, the return code's text and
    // then the driver's own warning, and the later read of the changed serial works again.
    Falha(QStringLiteral("Daruma_FI_NumeroSerie"), QStringLiteral("semResposta"));
    ctx.mensagens.Expect(QStringLiteral("Erro de comunicação, a Função nao conseguiu enviar o comando"), mtErro)
        .Expect(QStringLiteral("Falha na comunicação com a Impressora."), mtAlerta);
    const int leituras = Quantas(QStringLiteral("Daruma_FI_NumeroSerie"));
    EXPECT_FALSE(driver().VerificaSerie());
    EXPECT_EQ(Quantas(QStringLiteral("Daruma_FI_NumeroSerie")), leituras + 1) << "one try";
    ctx.mensagens.VerifyAndClear();
    // The new serial ends in 0999 where the fixture's ends in 0123. The read itself succeeds, so
    // the refusal comes from the comparison alone.
    Altera([](simecf::Estado& e) { e.identidade.serie = QStringLiteral("DR0206BR0000999"); });
    ctx.mensagens.Expect(QStringLiteral("Impressora foi trocada ou não configurada."), mtAlerta);
    EXPECT_FALSE(driver().VerificaSerie());
}

TEST_F(DarumaConexao, ClockWithinFifteenMinutes)
{
    struct Caso {
        int segundos;
        bool aceito;
    };
    // The system clock stands at 10:00:00. 899 seconds behind is 09:45:01 and passes; 901 seconds
    // behind is 09:44:59, which the message shows as 09:44 because it drops the seconds.
    for (const Caso c : {Caso{14 * 60 + 59, true}, Caso{15 * 60 + 1, false}}) {
        Altera([&](simecf::Estado& e) { e.relogio.fixo = kAgora.addSecs(-c.segundos); });
        if (!c.aceito)
            ctx.mensagens.Expect(QStringLiteral("Data/Hora da impressora difere da Data/Hora do sistema!\rImpressora: "
                                                "15/03/2024 09:44\rSistema: 15/03/2024 10:00\rVocê deve acertar a "
                                                "Data/Hora do sistema e/ou da impressora."),
                                 mtErro);
        EXPECT_EQ(driver().VerificaDataHora(), c.aceito) << c.segundos;
        ctx.mensagens.VerifyAndClear();
    }
}

TEST_F(DarumaConexao, DrawerOpenAtTheWiredLevel)
{
    struct Caso {
        const char* acoplada;
        bool aberta;
    };
    ctx.params().LocalConfig.ABRIRGAVETA = QStringLiteral("S");
    // The answer follows the printer's drawer state under both wiring settings: the same state
    // gives the same result for N and for S.
    for (const Caso c : {Caso{"N", true}, Caso{"N", false}, Caso{"S", true}, Caso{"S", false}}) {
        ctx.params().LocalConfig.GAVETAACOPLADA = QLatin1String(c.acoplada);
        Altera([&](simecf::Estado& e) { e.gavetaAberta = c.aberta; });
        EXPECT_EQ(driver().VerificaGaveta(), c.aberta) << c.acoplada << c.aberta;
    }
    Falha(QStringLiteral("Daruma_FI_VerificaEstadoGaveta"), QStringLiteral("semResposta"));
    ctx.mensagens.Expect(QStringLiteral("Erro de comunicação, a Função nao conseguiu enviar o comando"), mtErro);
    EXPECT_TRUE(driver().VerificaGaveta()) << "a drawer the printer cannot report counts as open";
}

// The cache is emptied first so that RetornaCOO has to ask the printer. If the failed read were
// cached, the second call would give an empty text again, which toInt turns into 0.
TEST_F(DarumaConexao, FailedCooReadLeavesTheCacheEmpty)
{
    driver().cacheCOO.clear();
    Falha(QStringLiteral("Daruma_FI_NumeroCupom"), QStringLiteral("semResposta"));
    ctx.mensagens.Expect(QStringLiteral("Erro de comunicação, a Função nao conseguiu enviar o comando"), mtErro);
    QString coo;
    driver().RetornaCOO(coo);
    EXPECT_EQ(coo, QString());
    driver().RetornaCOO(coo);
    EXPECT_EQ(coo.toInt(), Estado().coo + 1) << "read again; with nothing open the next document's";
}

TEST_F(DarumaConexao, PendingZAndRounding)
{
    EXPECT_FALSE(driver().VerificaReducaoZPendente());
    // The two changes feed separate answers: a movement dated one day before the current date
    // makes the Z reduction pending, and the truncation flag turns the rounding letter into T.
    Altera([](simecf::Estado& e) {
        e.movimento = kAgora.date().addDays(-1);
        e.identidade.trunca = true;
    });
    EXPECT_TRUE(driver().VerificaReducaoZPendente());
    QString arredondamento;
    driver().RetornaArredondamento(arredondamento);
    EXPECT_EQ(arredondamento, QStringLiteral("T"));
}
