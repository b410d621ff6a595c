// The Sweda ST driver's loading, return codes, reply-file mode and printer checks, over
// libCONVECF.so, libSWECF.so and the simulated printer.
#include "SwedaSTTeste.h"

#include "devices/sweda/FuncoesConvecf.h"
#include "platform/WinIniFile.h"

using teste_sweda_st::kAgora;
using teste_sweda_st::kSerie;
using teste_sweda_st::SwedaSTTeste;

namespace {

// Nothing is added to the base fixture: the tests in this suite run a TSwedaST100 with the
// settings of Ini(), so reply-file mode is not asked for here.
class SwedaSTConexao : public SwedaSTTeste {};

// Reply-file mode has to be set on both sides. The ini entry TERMINALSERVICE=SIM is the driver's
// half, and modoArquivoRetorno is the simulated printer's half; changing one without the other
// leaves them disagreeing on how answers travel.
class SwedaSTArquivoRetorno : public SwedaSTTeste {
protected:
    SwedaSTArquivoRetorno()
        : SwedaSTTeste(
            Ini().Set(QStringLiteral("LOCALCONFIG"), QStringLiteral("TERMINALSERVICE"), QStringLiteral("SIM")))
    {
    }
    void PreparaImpressora(simecf::Estado& e) override
    {
        // The base call stays because it stores kSerie, the serial that the reply-file test
        // compares with the driver's answer.
        SwedaSTTeste::PreparaImpressora(e);
        e.modoArquivoRetorno = true;
    }
};

// The names of the library's table, as the maker's documentation lists them.
const char* const kNomes[] = {"AbrePortaSerial",
                              "FechaPortaSerial",
                              "RetornoImpressora",
                              "LeArquivoRetorno",
                              "VerificaEstadoImpressora",
                              "StatusCupomFiscal",
                              "VerificaZPendente",
                              "DataHoraImpressora",
                              "DataMovimento",
                              "DataHoraReducao",
                              "DadosUltimaReducao",
                              "NumeroIntervencoes",
                              "NumeroCupom",
                              "NumeroCaixa",
                              "NumeroSerieMFD",
                              "NumeroReducoes",
                              "NumeroSubstituicoesProprietario",
                              "NumeroOperacoesNaoFiscais",
                              "VersaoFirmwareMFD",
                              "DataHoraGravacaoUsuarioSWBasicoMFAdicional",
                              "GrandeTotal",
                              "VerificaTruncamento",
                              "ContadorCupomFiscalMFD",
                              "ContadorComprovantesCreditoMFD",
                              "ContadorRelatoriosGerenciaisMFD",
                              "DataHoraUltimoDocumentoMFD",
                              "AbreCupomMFD",
                              "VendeItem",
                              "AumentaDescricaoItem",
                              "UsaUnidadeMedida",
                              "CancelaItemGenerico",
                              "CancelaCupom",
                              "IniciaFechamentoCupom",
                              "EfetuaFormaPagamentoDescricaoForma",
                              "TerminaFechamentoCupom",
                              "AbreComprovanteNaoFiscalVinculado",
                              "UsaComprovanteNaoFiscalVinculado",
                              "FechaComprovanteNaoFiscalVinculado",
                              "RelatorioGerencial",
                              "FechaRelatorioGerencial",
                              "Sangria",
                              "Suprimento",
                              "AberturaDoDia",
                              "RecebimentoNaoFiscal",
                              "Autenticacao",
                              "AcionaGaveta",
                              "VerificaEstadoGaveta",
                              "ProgramaHorarioVerao",
                              "VerificaTotalizadoresParciais",
                              "LeituraX",
                              "ReducaoZ",
                              "VerificaIndiceAliquotasIss",
                              "LeituraMemoriaFiscalData",
                              "LeituraMemoriaFiscalReducao",
                              "LeituraMemoriaFiscalSerialData",
                              "LeituraMemoriaFiscalSerialReducao",
                              "LeituraMemoriaFiscalDataMFD",
                              "LeituraMemoriaFiscalReducaoMFD",
                              "LeituraMemoriaFiscalSerialDataMFD",
                              "LeituraMemoriaFiscalSerialReducaoMFD",
                              "RetornaPath",
                              "DownloadMF",
                              "GeraRegistrosCAT52MFD",
                              "RelatorioSintegraMFD",
                              "DownloadMFD",
                              "FormatoDadosMFD",
                              "Registry_Path",
                              "ReproduzirMemoriaFiscalMFD",
                              "ArquivoSintegra2004MFD",
                              "ContadorOperacoesNaoFiscaisCanceladasMFD",
                              "ContadorFitaDetalheMFD",
                              "ComprovantesNaoFiscaisNaoEmitidosMFD",
                              "RelatorioGerencialTEF",
                              "UsaComprovanteNaoFiscalVinculadoTEF"};

// The loading's failure text, on a fresh base folder holding `bibliotecas` (stand-in, name).
QString FalhaAoCarregar(const QList<QPair<QString, QString>>& bibliotecas, const QString& falhaPorta = QString())
{
    // Each call builds its own context and therefore its own folder, so a library copied for one
    // case cannot be found by the next.
    DriverContext ctx(
        IniBuilder::Default().Set(QStringLiteral("IMPRESSORA"), QStringLiteral("PORTA"), QStringLiteral("COM1")));
    qputenv("VORPANE_HOME", QFile::encodeName(ctx.pasta.Path()));
    const QString caminho = ctx.pasta.Path(QStringLiteral("simecf.json"));
    // The state path is exported before the driver exists, because the simulated printer has to
    // find its state file as soon as the driver opens the port.
    qputenv(simecf::kVariavelEstado, QFile::encodeName(caminho));
    // EXPECT_TRUE is used since the ASSERT macros need a function returning void. A failed copy is
    // reported and the loading still runs.
    for (const auto& [origem, nome] : bibliotecas)
        EXPECT_TRUE(QFile::copy(origem, ctx.pasta.Path(nome)));
    // The refusal is written to the state file before CarregaDll runs, so it is already in force
    // when the loading opens the port. It answers -5, a code for which TrataRetorno shows no
    // message, which leaves the exception's text as the thing to check.
    if (!falhaPorta.isEmpty())
        simecf::AlteraEstado(
            [&](simecf::Estado& e) {
                e.falhas.append({falhaPorta, 0, 1, QStringLiteral("recusa"), -5});
            },
            caminho);
    // A visible marker separates "nothing was thrown" from "thrown with an empty text"; the
    // successful case compares against it.
    QString texto = QStringLiteral("<no error>");
    try {
        // The driver lives inside the try block, so it is destroyed on success and on failure
        // alike before the two environment variables are removed below.
        TSwedaST100 driver;
        driver.ExibeMensagens = false;
        driver.CarregaDll();
    } catch (const ErroCarregaDll& e) {
        texto = e.Texto();
    }
    // Environment variables belong to the whole process. Left set, they would point later tests at
    // this context's folder.
    qunsetenv("VORPANE_HOME");
    qunsetenv(simecf::kVariavelEstado);
    return texto;
}

} // namespace

// The rows follow the order in which loading can fail: CONVECF, then SWECF, then CONVECF's port.
// Each row satisfies the steps before its own, and the last row, with nothing missing, shows that
// the failures come from the missing piece and not from the setup.
TEST(SwedaSTCarga, EachMissingPieceRaisesItsText)
{
    // The first half is the built library's path, given by a macro at compile time; the second is
    // the name it takes in the base folder. The expected texts nevertheless name the .DLL files.
    const QPair<QString, QString> convecf{QStringLiteral(VORPANE_CONVECF), QStringLiteral("libCONVECF.so")};
    const QPair<QString, QString> swecf{QStringLiteral(VORPANE_SWECF), QStringLiteral("libSWECF.so")};
    struct Caso {
        const char* nome;
        QList<QPair<QString, QString>> bibliotecas;
        QString falhaPorta;
        QString texto;
    };
    const Caso casos[] = {
        {"no CONVECF",
         {swecf},
         {},
         QStringLiteral("Não foi possível carregar a biblioteca CONVECF.DLL!\rO ECF pode não funcionar corretamente.")},
        {"no SWECF after CONVECF opened",
         {convecf},
         {},
         QStringLiteral("Não foi possível carregar a biblioteca SWECF.DLL!\rO ECF pode não funcionar corretamente.")},
        {"CONVECF's port refused",
         {convecf, swecf},
         QStringLiteral("ECF_AbrePortaSerial"),
         QStringLiteral("Não foi possível abrir a porta de comunicação")},
        {"both there", {convecf, swecf}, {}, QStringLiteral("<no error>")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FalhaAoCarregar(c.bibliotecas, c.falhaPorta), c.texto) << c.nome;
}

// Checks both ends of the driver's life: every name in kNomes is bound after loading, and the
// ports are closed in the reverse of their opening order when the driver is destroyed.
TEST_F(SwedaSTConexao, BindsTheSeventyFourNamesAndClosesBothPortsWhenFreed)
{
    const TFuncoesConvecf& f = driver().Convecf();
    EXPECT_EQ(f.Vinculadas(), 74);
    // The count alone would not say which names were bound, so no absent name may match the table.
    // The prefix is cut at the first underscore from index 10 on; if there is none, indexOf gives
    // -1, mid starts at 0 and the whole name is compared.
    for (const QString& ausente : f.Ausentes())
        for (const char* nome : kNomes)
            EXPECT_NE(ausente.mid(ausente.indexOf(u'_', 10) + 1), QLatin1String(nome)) << ausente.toStdString();
    EXPECT_EQ(Sequencia().first(), QStringLiteral("ECF_AbrePortaSerial"));
    EXPECT_EQ(Quantas(QStringLiteral("AbrePorta")), 1) << "the SWECF port opened after CONVECF's";

    // Installing another printer object frees the Sweda driver, which is what triggers the closing
    // calls. From here on neither `f` nor driver() may be used, as both refer to the freed object.
    Contexto().InstalaImpressoraFiscal(std::make_unique<TZuvImp>());
    // Only the last two calls are taken, so the check does not depend on what was called between
    // loading and release. SWECF's port closes first and CONVECF's, opened first, closes last.
    const QStringList fim = Sequencia().mid(Sequencia().size() - 2);
    EXPECT_EQ(fim, (QStringList{QStringLiteral("FechaPorta"), QStringLiteral("ECF_FechaPortaSerial")}));
}

// TrataRetorno gives true for 1 and false for the listed codes, each with its own error text. A
// false result alone does not imply that the user saw a message: -5 gives false silently.
TEST_F(SwedaSTConexao, EachCodeShowsSwedasTextAndMinusFiveIsSilent)
{
    const std::pair<int, const char*> codigos[] = {
        {0, "Erro de comunicação, a Função nao conseguiu enviar o comando"},
        {-1, "Erro de execução da função."},
        {-2, "Parâmetro inválido na função."},
        {-6, "Erro na geração do arquivo ou não há movimento na data."},
    };
    for (const auto& [codigo, texto] : codigos) {
        ctx.mensagens.Expect(QString::fromUtf8(texto), mtErro);
        EXPECT_FALSE(driver().TrataRetorno(codigo)) << "code " << codigo;
        // Verifying inside the loop ties each text to its own code; checked once at the end, a
        // message shown for the wrong code could go unnoticed.
        ctx.mensagens.VerifyAndClear();
    }
    EXPECT_FALSE(driver().TrataRetorno(-5)) << "not in the table: no message";
    EXPECT_TRUE(driver().TrataRetorno(1));
}

// Code -27 says only that the status differs, so the driver asks the printer for the reason. A
// pending Z or an open coupon gives an information message; the general status text, an error, is
// left for when neither applies.
TEST_F(SwedaSTConexao, StatusDifferentIsExplainedByWhatThePrinterHasPending)
{
    struct Caso {
        const char* nome;
        std::function<void(simecf::Estado&)> prepara;
        const char* texto;
        int tipo;
    };
    const Caso casos[] = {
        {"Z pending", [](simecf::Estado& e) { e.movimento = kAgora.date().addDays(-1); }, "Redução Z pendente!",
         mtInformacao},
        {"coupon open", [](simecf::Estado& e) { simecf::ImpressoraSimulada(e).AbreCupom(QString()); },
         "Cupom fiscal aberto!", mtInformacao},
        {"neither", [](simecf::Estado&) {}, "Status do ECF diferente de 6,0,0,0 (Ack, St1, St2 e St3).", mtErro},
    };
    for (const Caso& c : casos) {
        // Movement and coupon are cleared before each case prepares its own state. Without this
        // the coupon opened by the second case would still be open in the third, which needs
        // nothing pending.
        Altera([&](simecf::Estado& e) {
            e.movimento = {};
            e.cupom.reset();
            c.prepara(e);
        });
        ctx.mensagens.Expect(QString::fromUtf8(c.texto), c.tipo);
        EXPECT_FALSE(driver().TrataRetorno(-27)) << c.nome;
        ctx.mensagens.VerifyAndClear();
    }
}

// The queries used to explain a -27 can answer -27 themselves. Explaining those in turn would ask
// again without end, so the test demands one message and a single Z query.
TEST_F(SwedaSTConexao, StatusDifferentToTheInnerQuestionsTooGivesOneMessage)
{
    Recusa(QStringLiteral("ECF_VerificaZPendente"), -27);
    Recusa(QStringLiteral("ECF_StatusCupomFiscal"), -27);
    ctx.mensagens.Expect(QStringLiteral("Redução Z pendente!"), mtInformacao);
    EXPECT_FALSE(driver().TrataRetorno(-27)) << "an unreadable Z state counts as pending";
    EXPECT_EQ(Quantas(QStringLiteral("ECF_VerificaZPendente")), 1);
}

// The same explanation reached through a real command. Opening a coupon with yesterday's movement
// is refused, and two messages follow in this order: the command was not executed, then why. The
// printer must be left without a coupon.
TEST_F(SwedaSTConexao, RefusedCommandAnswersMinusTwentySevenAndItsReason)
{
    Altera([](simecf::Estado& e) { e.movimento = kAgora.date().addDays(-1); });
    ctx.mensagens.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Redução Z pendente!"), mtInformacao);
    EXPECT_FALSE(driver().AbreCupom(QString()));
    EXPECT_FALSE(Estado().cupom.has_value());
}

TEST_F(SwedaSTArquivoRetorno, AStatusBitTurnsSuccessIntoFalseAndQueriesComeFromTheReplyFile)
{
    QString serie;
    driver().RetornaNumeroSerie(serie);
    EXPECT_EQ(serie, kSerie);
    // In this mode one query takes three library calls: the query itself, the printer's return,
    // and the reading of the reply file. Only the tail is compared, so calls made while loading do
    // not matter.
    EXPECT_EQ(Sequencia().mid(Sequencia().size() - 3),
              (QStringList{QStringLiteral("ECF_NumeroSerieMFD"), QStringLiteral("ECF_RetornoImpressora"),
                           QStringLiteral("ECF_LeArquivoRetorno")}));

    // The third status value is forced to 4 while the command still answers 1. TrataRetorno must
    // therefore look at the status as well as the code, or a refused operation would pass as done.
    Altera([](simecf::Estado& e) { e.forcaStatus = {0, 0, 4}; });
    ctx.mensagens.Expect(QStringLiteral("Cancelamento não permitido!\r\n"), mtInformacao);
    EXPECT_FALSE(driver().TrataRetorno(driver().Convecf().AcionaGaveta())) << "code 1 with a status bit set";
}

// The serial is read at a fixed 20 characters but stored without padding. "SW0313000001" has 12,
// so the reading carries 8 more, and VerificaSerie must still treat the two as equal.
TEST_F(SwedaSTConexao, SerialPaddedToTwentyMatchesTheStoredOne)
{
    struct Caso {
        const char* nome;
        QString serieImpressora;
        bool aceita;
    };
    const Caso casos[] = {
        {"the same, padded by the printer", QStringLiteral("SW0313000001"), true},
        {"another printer", QStringLiteral("SW0313000002"), false},
    };
    for (const Caso& c : casos) {
        Altera([&](simecf::Estado& e) { e.identidade.serie = c.serieImpressora; });
        QString serie;
        driver().RetornaNumeroSerie(serie);
        EXPECT_EQ(serie.size(), 20) << c.nome;
        const QString guardada = QStringLiteral("SW0313000001");
        // The stored serial is the same in both rows and is written in the encoded form made by
        // CodificaIni; only the printer's serial changes between them.
        plataforma::WinIniFile(ctx.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
            .WriteString(QStringLiteral("IMPRESSORA"), QStringLiteral("SERIAL"),
                         Funcoes()->CodificaIni(guardada, int(guardada.size())));
        if (!c.aceita)
            ctx.mensagens.Expect(QStringLiteral("Impressora foi trocada ou não configurada."), mtAlerta);
        // The count is taken after the direct reading above, so the increase of one belongs to
        // VerificaSerie alone.
        const int leituras = Quantas(QStringLiteral("ECF_NumeroSerieMFD"));
        EXPECT_EQ(driver().VerificaSerie(), c.aceita) << c.nome;
        EXPECT_EQ(Quantas(QStringLiteral("ECF_NumeroSerieMFD")), leituras + 1) << "one reading";
        ctx.mensagens.VerifyAndClear();
    }
}

TEST_F(SwedaSTConexao, ClockWithinFifteenMinutesInclusive)
{
    // The printer's clock is fixed 900 seconds behind, 09:45 against 10:00, exactly on the limit,
    // and is still accepted.
    Altera([](simecf::Estado& e) { e.relogio.fixo = kAgora.addSecs(-15 * 60); });
    EXPECT_TRUE(driver().VerificaDataHora());
    EXPECT_EQ(driver().horaImpressora, QStringLiteral("09:45"));

    // Only the system clock moves, making the difference 901 seconds, the first refused value. The
    // message still says 10:00 because it shows minutes, not seconds.
    ctx.ambiente.relogio.clock().AdvanceSeconds(1);
    ctx.mensagens.Expect(
        QStringLiteral("Data/Hora da impressora difere da Data/Hora do sistema!\rImpressora: 15/03/2024 "
                       "09:45\rSistema: 15/03/2024 10:00\rVocê deve acertar a Data/Hora do sistema "
                       "e/ou da impressora."),
        mtErro);
    EXPECT_FALSE(driver().VerificaDataHora());
}

// No paper is a failure with status 5. Little paper is only a warning: the check succeeds, with
// status 4 and a pause of 1000.
TEST_F(SwedaSTConexao, PaperOutStopsAndLittlePaperPauses)
{
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("fim"); });
    ctx.mensagens.Expect(QStringLiteral("Impressora sem Papel!!!"), mtInformacao);
    EXPECT_FALSE(driver().VerificaPapel());
    EXPECT_EQ(ctx.status, QList<int>{5});

    // The status list is emptied but the list of pauses is not, so the single 1000 at the end also
    // proves that the paper-out case did not pause.
    ctx.status.clear();
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("pouco"); });
    EXPECT_TRUE(driver().VerificaPapel());
    EXPECT_EQ(ctx.status, QList<int>{4});
    EXPECT_EQ(ctx.pausas, QList<int>{1000});
}

TEST_F(SwedaSTConexao, CouponStateAndPendingZAreTheLibrarysOwnQueries)
{
    EXPECT_FALSE(driver().ExisteCupomAberto());
    EXPECT_FALSE(driver().VerificaReducaoZPendente());
    Altera([](simecf::Estado& e) {
        // The coupon is opened before the movement is moved back a day, since a printer with a
        // pending Z refuses to open one.
        simecf::ImpressoraSimulada(e).AbreCupom(QString());
        e.movimento = kAgora.date().addDays(-1);
    });
    EXPECT_TRUE(driver().ExisteCupomAberto());
    EXPECT_TRUE(driver().VerificaReducaoZPendente());
    // Today's movement removes the real pending state first, so the true answer below can only
    // come from the refused query. An unreadable state is thus taken as the blocking one.
    Altera([](simecf::Estado& e) { e.movimento = kAgora.date(); });
    Recusa(QStringLiteral("ECF_VerificaZPendente"), -5);
    EXPECT_TRUE(driver().VerificaReducaoZPendente()) << "a failed query means pending";
}
