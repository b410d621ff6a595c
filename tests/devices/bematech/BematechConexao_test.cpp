// The Bematech driver's connection, return codes, status decoding and printer checks, over
// libBEMAFI32.so and the simulated printer.
#include "BematechTeste.h"

#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/RespostaBiblioteca.h"

using teste_bematech::BematechTeste;
using teste_bematech::kAgora;

namespace {

// Common start of the messages for a refused command; the reason found by the driver follows it.
const QString kComandoNaoExecutado = QStringLiteral("Comando não executado! \r");

// Loads a fresh driver and gives back the text of the load error. A load that succeeds answers
// "<no error>", so a comparison with an expected text fails clearly. Errors of another type are
// not caught and fail the test by themselves.
QString FalhaAoCarregar()
{
    try {
        TBematech driver;
        driver.CarregaDll();
    } catch (const ErroCarregaDll& e) {
        return e.Texto();
    }
    return QStringLiteral("<no error>");
}

class BematechConexao : public BematechTeste {
protected:
    // The status the printer reports for the last command.
    void UltimoStatus(int ack, int st1, int st2)
    {
        Altera([=](simecf::Estado& e) { e.ultimoStatus = {ack, st1, st2}; });
        // The driver keeps the movement date once read. Without this it would judge the new status
        // with the date of an earlier case, so call UltimoStatus after changing the printer's
        // dates.
        driver().cacheDataMovimento.clear();
    }
};

// Fixture for the mode in which answers come through a file. The driver's setting and the
// printer's state have to agree: the setting makes the driver read the file, and
// modoArquivoRetorno makes the printer write its answers there.
class BematechReplyFile : public BematechTeste {
protected:
    BematechReplyFile()
        : BematechTeste(
            Ini().Set(QStringLiteral("LOCALCONFIG"), QStringLiteral("TERMINALSERVICE"), QStringLiteral("SIM")))
    {
    }
    void PreparaImpressora(simecf::Estado& e) override { e.modoArquivoRetorno = true; }
};

} // namespace

TEST(BematechCarga, MissingLibraryAndRefusedPortRaiseTheirTexts)
{
    // Uses a bare context instead of the fixture, because the library must be missing from the
    // folder when the driver first tries to load it.
    DriverContext ctx;
    qputenv("VORPANE_HOME", QFile::encodeName(ctx.pasta.Path()));
    const QString caminho = ctx.pasta.Path(QStringLiteral("simecf.json"));
    qputenv(simecf::kVariavelEstado, QFile::encodeName(caminho));
    EXPECT_EQ(
        FalhaAoCarregar(),
        QStringLiteral("Não foi possível carregar a biblioteca BEMAFI32.DLL!\rO ECF pode não funcionar corretamente."));

    // With the library in place the second attempt gets past loading and fails at the port.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORPANE_BEMAFI32), ctx.pasta.Path(QStringLiteral("libBEMAFI32.so"))));
    simecf::AlteraEstado(
        [](simecf::Estado& e) {
            // Makes the port call return -5, the code whose message TrataRetorno shows for a port
            // that does not open. The raised error then carries a text of its own, so both are
            // checked.
            e.falhas.append({QStringLiteral("Bematech_FI_AbrePortaSerial"), 0, 1, QStringLiteral("recusa"), -5});
        },
        caminho);
    ctx.mensagens.Expect(QStringLiteral("Erro ao abrir a porta de comunicação!"), mtErro);
    EXPECT_EQ(FalhaAoCarregar(), QStringLiteral("Não foi possível abrir a porta de comunicação"));
    // Environment variables belong to the whole process and would otherwise point later tests at
    // this test's folder.
    qunsetenv("VORPANE_HOME");
    qunsetenv(simecf::kVariavelEstado);
}

TEST_F(BematechConexao, BindsAllEightyNamesOpensThePortAndClosesItWhenFreed)
{
    // On failure the message lists the names that could not be bound.
    EXPECT_TRUE(driver().Bemafi().Ausentes().isEmpty()) << driver().Bemafi().Ausentes().join(u',').toStdString();
    EXPECT_EQ(Sequencia().first(), QStringLiteral("Bematech_FI_AbrePortaSerial"));
    // Installing another printer frees the Bematech driver, and freeing it closes the port.
    // driver() must not be used after this line.
    Contexto().InstalaImpressoraFiscal(std::make_unique<TZuvImp>());
    EXPECT_EQ(Sequencia().last(), QStringLiteral("Bematech_FI_FechaPortaSerial"));
}

TEST_F(BematechConexao, EachCodeShowsItsTextOnlyWhileMessagesAreOn)
{
    const std::pair<int, const char*> codigos[] = {
        {0, "Erro de comunicação, a função não conseguiu enviar o comando!"},
        {-1, "Erro de execução da função!"},
        {-2, "Parâmetro inválido passado na função!"},
        {-3, "Alíquota não programada no ECF!"},
        {-4, "A Chave ou valor no registry não foi encontado!"},
        {-5, "Erro ao abrir a porta de comunicação!"},
        {-6, "Impressora desligada ou cabo de comunicação desconectado!"},
        {-7, "Banco não encontrado ou não cadastrado no Registry!"},
        {-8, "Erro ao criar ou gravar no arquivo STATUS.TXT ou RETORNO.TXT!"},
        {-27, "Status da impressora diferente de 6,0,0,0 (Ack, St1, St2 e St3)!"},
    };
    for (const auto& [codigo, texto] : codigos) {
        ctx.mensagens.Expect(QString::fromUtf8(texto), mtErro);
        EXPECT_FALSE(driver().TrataRetorno(codigo)) << "code " << codigo;
        // Checked inside the loop, so a missing or extra message is reported at its own code and
        // not carried into the next.
        ctx.mensagens.VerifyAndClear();
    }
    EXPECT_FALSE(driver().TrataRetorno(-99)) << "an unknown code fails without a message";
    EXPECT_TRUE(driver().TrataRetorno(1));
    // Turning messages off affects only the display: the code still counts as a failure, and no
    // message is expected.
    driver().ExibeMensagens = false;
    EXPECT_FALSE(driver().TrataRetorno(-1));
}

TEST_F(BematechReplyFile, QueriesAnswerThroughTheReplyFile)
{
    QString serie, coo;
    driver().RetornaNumeroSerie(serie);
    EXPECT_EQ(serie, QStringLiteral("BE0912SIM00000012345"));
    // The order matters: the query itself, then the request for the printer's return, then the
    // reading of the reply file.
    EXPECT_EQ(Sequencia().mid(Sequencia().size() - 3),
              (QStringList{QStringLiteral("Bematech_FI_NumeroSerie"), QStringLiteral("Bematech_FI_RetornoImpressora"),
                           QStringLiteral("Bematech_FI_LeArquivoRetorno")}));
    Falha(QStringLiteral("Bematech_FI_LeArquivoRetorno"), QStringLiteral("semResposta"));
    driver().RetornaNumeroSerie(serie);
    // Trimmed, because the answer may come back as blanks.
    EXPECT_EQ(serie.trimmed(), QString()) << "the library's own buffer is not the answer in this mode";
}

TEST_F(BematechConexao, StatusBytesDecoded)
{
    // 66 is 64 + 2, the bits for little paper and for an open coupon. Neither is an error: the
    // first only sends status 4 and the second is a normal state during a sale.
    UltimoStatus(6, 66, 0);
    EXPECT_TRUE(driver().VerificaStatus()) << "little paper and coupon open";
    EXPECT_EQ(ctx.status, QList<int>{4});

    ctx.status.clear();
    // 194 is 128 + 66, so the added bit is the one for no paper. It makes the check fail, while
    // the little-paper bit still sends its status.
    UltimoStatus(6, 194, 0);
    ctx.mensagens.Expect(QStringLiteral("Papel Acabou!!\r\n"), mtInformacao);
    EXPECT_FALSE(driver().VerificaStatus());
    EXPECT_EQ(ctx.status, QList<int>{4});

    // An answer of 21 in place of 6 means the printer rejected the transmission, and it ends the
    // program without looking at the other two bytes.
    UltimoStatus(21, 0, 0);
    ctx.mensagens.Expect(QStringLiteral("Vorpane - ECF - Erro Fatal na Impressora"), mtInformacao);
    EXPECT_FALSE(driver().VerificaStatus());
    EXPECT_EQ(ctx.terminacoes, 1);

    // Both status bytes have all their bits set, so if they were decoded in spite of the missing
    // ACK, messages would appear and the check would fail.
    UltimoStatus(0, 255, 255);
    EXPECT_TRUE(driver().VerificaStatus()) << "no ACK: nothing decoded";
}

// Follows the three reasons with the clock at 15 March. Movement on the 14th means a reduction is
// pending. Movement on the 15th with the last reduction also on the 15th means it was already
// issued. With the last reduction on the 12th neither applies, and the general text is used.
TEST_F(BematechConexao, CommandNotExecutedGetsItsReasonFromThePrinterDates)
{
    struct Caso {
        const char* nome;
        QDate movimento;
        QDate ultimaZ;
        const char* motivo;
    };
    const Caso casos[] = {
        {"printer clock on the next day", kAgora.date().addDays(-1), {}, "Verifique redução Z pendente."},
        {"last Z on the movement date", kAgora.date(), kAgora.date(), "Redução Z já foi emitida."},
        {"otherwise", kAgora.date(), kAgora.date().addDays(-3),
         "A impressora não aceitou o comando no estado em que está."},
    };
    for (const Caso& c : casos) {
        Altera([&](simecf::Estado& e) {
            e.movimento = c.movimento;
            e.memoriaFiscal.clear();
            // The first case has no reduction date, so its fiscal memory stays empty and the
            // reason must come from the movement date alone.
            if (c.ultimaZ.isValid())
                e.memoriaFiscal.append({1, 1, 1, c.ultimaZ, QDateTime(c.ultimaZ, QTime(23, 0)), 0, {}});
        });
        // A second status byte of 1 marks the command as not executed. This comes after the dates
        // are set, because it also clears the driver's cached movement date.
        UltimoStatus(6, 0, 1);
        ctx.mensagens.Expect(kComandoNaoExecutado + QString::fromUtf8(c.motivo) + QStringLiteral("\r\n"), mtInformacao);
        EXPECT_FALSE(driver().VerificaStatus()) << c.nome;
        ctx.mensagens.VerifyAndClear();
    }
}

TEST_F(BematechConexao, ReturnCodeOnlyCallIgnoresARefusedStatusUntilItFails)
{
    TFuncoesBemafi& f = driver().Bemafi();
    // A payment is accepted only in a coupon whose closing has begun, so these three steps must
    // succeed first, in this order.
    ASSERT_EQ(f.AbreCupom(""), 1);
    ASSERT_EQ(f.VendeItem("1", "ARROZ", "01", "I", "1000", 2, "500", "$", "0"), 1);
    ASSERT_EQ(f.IniciaFechamentoCupom("D", "$", "0"), 1);
    Altera([](simecf::Estado& e) { e.forcaStatus = {0, 0, 1}; });
    // The forced status already reports a refusal, but the call returned 1, so the driver accepts
    // it and shows nothing.
    EXPECT_TRUE(driver().TrataRetorno(f.EfetuaFormaPagamentoDescricaoForma("Dinheiro", "1,00", "")));

    // Once the return code fails, the status is consulted as well: its reason is shown first and
    // the text of the code after it.
    ctx.mensagens
        .Expect(kComandoNaoExecutado + QStringLiteral("A impressora não aceitou o comando no estado em que está.\r\n"),
                mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro);
    EXPECT_FALSE(driver().TrataRetorno(f.EfetuaFormaPagamentoDescricaoForma("Vale", "1,00", "")));
    // Only the payment in Dinheiro was registered; the failed one left no trace in the coupon.
    EXPECT_EQ(Estado().cupom->pagamentos.size(), 1);
}

TEST_F(BematechReplyFile, SerialReadEmptyOnceThenRightPassesSilently)
{
    // The fault empties the first reading only, so the second one gets the right number and no
    // message is expected.
    Falha(QStringLiteral("Bematech_FI_LeArquivoRetorno"), QStringLiteral("semResposta"));
    EXPECT_TRUE(driver().VerificaSerie());
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_NumeroSerie")), 3) << "the stored one, and two readings";
}

TEST_F(BematechConexao, SerialDifferentTwiceIsAnotherPrinter)
{
    // The serial number changes after the driver has stored the original one, so both readings
    // differ from it.
    Altera([](simecf::Estado& e) { e.identidade.serie = QStringLiteral("BE0912SIM00000099999"); });
    ctx.mensagens.Expect(QStringLiteral("Impressora foi trocada ou não configurada."), mtAlerta);
    EXPECT_FALSE(driver().VerificaSerie());
}

TEST_F(BematechConexao, ClockWithinFifteenMinutesInclusive)
{
    // Exactly fifteen minutes behind, 09:45 against 10:00, which is still accepted.
    Altera([](simecf::Estado& e) { e.relogio.fixo = kAgora.addSecs(-15 * 60); });
    EXPECT_TRUE(driver().VerificaDataHora());
    EXPECT_EQ(driver().horaImpressora, QStringLiteral("09:45"));

    // One second more, 15:01 in total, passes the limit. The message shows only hours and minutes,
    // so it still reads 09:45 and 10:00.
    ctx.ambiente.relogio.clock().AdvanceSeconds(1);
    ctx.mensagens.Expect(
        QStringLiteral("Data/Hora da impressora difere da Data/Hora do sistema!\rImpressora: 15/03/2024 "
                       "09:45\rSistema: 15/03/2024 10:00\rVocê deve acertar a Data/Hora do sistema "
                       "e/ou da impressora."),
        mtErro);
    EXPECT_FALSE(driver().VerificaDataHora());
}

TEST_F(BematechReplyFile, PrinterClockComesFromTheReplyFile)
{
    EXPECT_TRUE(driver().VerificaDataHora());
    EXPECT_EQ(driver().horaImpressora, QStringLiteral("10:00"));
}

TEST_F(BematechConexao, UnreadablePrinterClockIsReportedAndFails)
{
    Falha(QStringLiteral("Bematech_FI_DataHoraImpressora"), QStringLiteral("naoNumerico"));
    ctx.mensagens.Expect(
        QStringLiteral("O sistema não conseguiu pegar a data e a hora da impressora!!!\rVerifique se as "
                       "configurações regionais do windows esteja correta ou contate o suporte técnico."),
        mtErro);
    // The failure reaches the caller as an invalid date, which has to be checked before the value
    // is used.
    EXPECT_FALSE(driver().LeDataHoraImpressora().isValid());
}

TEST_F(BematechConexao, PaperOutStopsAndLittlePaperPauses)
{
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("fim"); });
    ctx.mensagens.Expect(QStringLiteral("Impressora sem Papel!!!"), mtInformacao);
    EXPECT_FALSE(driver().VerificaPapel());
    // Paper out sends status 5 and stops; little paper below sends status 4, pauses once and goes
    // on.
    EXPECT_EQ(ctx.status, QList<int>{5});

    // Sent statuses accumulate in the context, so the list is emptied before the second half is
    // compared.
    ctx.status.clear();
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("pouco"); });
    EXPECT_TRUE(driver().VerificaPapel());
    EXPECT_EQ(ctx.status, QList<int>{4});
    EXPECT_EQ(ctx.pausas, QList<int>{1000});
}

TEST_F(BematechConexao, PendingZOnlyAfterTheMovementDay)
{
    // A printer with no movement date has no day to close, so nothing can be pending.
    EXPECT_FALSE(driver().VerificaReducaoZPendente()) << "no movement yet";
    Altera([](simecf::Estado& e) { e.movimento = kAgora.date(); });
    EXPECT_FALSE(driver().VerificaReducaoZPendente());
    // Only a movement date before the current day makes the reduction pending; on the same day, as
    // just checked, the sale may go on.
    Altera([](simecf::Estado& e) { e.movimento = kAgora.date().addDays(-1); });
    EXPECT_TRUE(driver().VerificaReducaoZPendente());
    EXPECT_FALSE(driver().VerificaImprimindo());
}
