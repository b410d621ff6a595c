// The Urano drivers' loading, return codes, registers and printer checks, over the
// Dll1efc3/Dll2efc3 stand-ins and the simulated printer.
#include "UranoTeste.h"

#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "devices/urano/CodigosUrano.h"
#include "devices/urano/FuncoesUrano.h"

using teste_urano::kAgora;
using teste_urano::UranoTeste;

namespace {

// CarregaCom sets up a driver of its own beside the fixture's, so a test can load it with a
// different port while driver() stays as the fixture left it.
class UranoConexao : public UranoTeste {
protected:
    // A second driver loaded with [IMPRESSORA] PORTA set to `porta`.
    void CarregaCom(const QString& porta)
    {
        // The setting must be written before CarregaDll, which opens the port named there. The
        // driver is local, so it is destroyed when the method returns and also when CarregaDll
        // throws through it.
        ParamsEcf()->Impressora.PORTA = porta;
        TUrano outro;
        outro.CarregaDll();
    }
};

} // namespace

// Uses plain TEST because here the loading itself must fail, before there is a usable driver. Each
// driver class must name its own library in the text.
TEST(UranoCarga, MissingLibraryRaisesItsText)
{
    DriverContext ctx;
    // The variable belongs to the whole process, so it is unset again at the end. Left in place,
    // it would send later tests in the same run to this test's folder.
    qputenv("VORPANE_HOME", QFile::encodeName(ctx.pasta.Path()));
    struct Caso {
        std::unique_ptr<TUrano> driver;
        const char* biblioteca;
    };
    // A unique_ptr cannot be copied, so the cases live in an array that the loop walks by
    // reference.
    Caso casos[] = {{std::make_unique<TUrano>(), "Dll1efc3"}, {std::make_unique<TUrano2EFC>(), "Dll2efc3"}};
    for (Caso& c : casos) {
        // Starts empty on every round: if CarregaDll returned without throwing, the comparison
        // below would fail instead of passing unnoticed.
        QString texto;
        try {
            c.driver->CarregaDll();
        } catch (const ErroCarregaDll& e) {
            texto = e.Texto();
        }
        EXPECT_EQ(texto, QStringLiteral("Não foi possível carregar a biblioteca %1!\rO ECF pode não funcionar "
                                        "corretamente.")
                             .arg(QLatin1String(c.biblioteca)));
    }
    qunsetenv("VORPANE_HOME");
}

TEST_F(UranoConexao, LoadingClosesWhatTheLibraryHeldThenOpensThePortAndTheDriverClosesIt)
{
    // These are the first two calls recorded, made by the fixture's own loading. The close comes
    // first so that a port still held from before is released before the new opening.
    EXPECT_EQ(Sequencia().mid(0, 2), (QStringList{QStringLiteral("FinalizaDLL"), QStringLiteral("InicializaDLL")}));
    EXPECT_EQ(Argumentos(QStringLiteral("InicializaDLL")), QJsonArray{QStringLiteral("COM1")});
    EXPECT_EQ(driver().Urano().Ausentes(), QStringList{QStringLiteral("NomeMoeda")})
        << "the 1EFC library has no cheque";
    // Loading already made one FinalizaDLL call, so the test compares with a count taken here.
    // Installing another printer releases the Urano driver, whose end must add exactly one more
    // close.
    const int antes = Quantas(QStringLiteral("FinalizaDLL"));
    Contexto().InstalaImpressoraFiscal(std::make_unique<TZuvImp>());
    EXPECT_EQ(Quantas(QStringLiteral("FinalizaDLL")), antes + 1);
}

TEST_F(UranoConexao, PortIsTheWholeNumberAfterCom)
{
    // COM10 shows that all the digits are read, not just the first, and com3 shows that case is
    // ignored and the name reaches the library in capitals.
    const std::pair<const char*, const char*> portas[] = {{"COM2", "COM2"}, {"COM10", "COM10"}, {"com3", "COM3"}};
    for (const auto& [porta, aberta] : portas) {
        CarregaCom(QLatin1String(porta));
        EXPECT_EQ(Argumentos(QStringLiteral("InicializaDLL")), QJsonArray{QLatin1String(aberta)}) << porta;
    }
    // A different prefix, no number, the number zero and an empty setting are all refused by the
    // driver itself.
    for (const char* invalida : {"LPT1", "COM", "COM0", ""}) {
        // Marks the end of the calls so far, so that Sequencia(antes) returns just those made by
        // this round.
        const qsizetype antes = NumeroChamadas();
        QString texto;
        try {
            CarregaCom(QLatin1String(invalida));
        } catch (const ErroCarregaDll& e) {
            texto = e.Texto();
        }
        EXPECT_TRUE(texto.contains(QStringLiteral("[IMPRESSORA] PORTA"))) << invalida << ": " << texto.toStdString();
        // The closing call comes before the port is examined, so it is still recorded. The
        // sequence is read after the failed driver is destroyed, so the single FinalizaDLL also
        // shows that its destruction adds no second one.
        EXPECT_EQ(Sequencia(antes), QStringList{QStringLiteral("FinalizaDLL")}) << invalida << ": no port opened";
    }
}

TEST_F(UranoConexao, PortTheLibraryRefusesStopsTheLoadingWithItsText)
{
    // The fixture's driver has already opened its port, so the refusal falls on the second
    // driver's opening. Code 3 yields two texts: its own from the code table, shown as a message,
    // and the general one carried by the exception.
    Recusa(QStringLiteral("InicializaDLL"), 3);
    ctx.mensagens.Expect(QStringLiteral("Falha no acesso a porta serial."), mtErro);
    TUrano outro;
    QString texto;
    try {
        outro.CarregaDll();
    } catch (const ErroCarregaDll& e) {
        texto = e.Texto();
    }
    EXPECT_EQ(texto, QStringLiteral("Não foi possível abrir a porta de Comunicação."));
}

TEST_F(UranoConexao, SuccessCodesAndSilentFailures)
{
    // Zero is not the only success: 33, 48 and 118 are accepted too, so a caller must go through
    // TrataRetorno rather than compare with 0.
    for (int codigo : {0, 33, 48, 118})
        EXPECT_TRUE(driver().TrataRetorno(codigo)) << codigo;
    // None of these codes has a text in the table, so TrataRetorno just answers false and no
    // message is expected.
    for (int codigo : {1, 2, 30, 46, 58, 128, -1})
        EXPECT_FALSE(driver().TrataRetorno(codigo)) << codigo << " fails with no message";
    // An empty optional, meaning no code at all, also counts as a failure and shows nothing.
    EXPECT_FALSE(driver().TrataRetorno(std::nullopt));
    // A success code other than 0 from the library itself.
    Recusa(QStringLiteral("AbreGaveta"), 118);
    EXPECT_TRUE(driver().AbreGaveta());
    ctx.mensagens.Expect(QStringLiteral("Timeout na recepção da resposta da impressora."), mtErro);
    // Code 10 does have a text, so the same false answer now comes with a message.
    EXPECT_FALSE(driver().TrataRetorno(10));
}

TEST(CodigosUrano, TableHoldsTheLibrarysCodesAndItsQuotedTexts)
{
    QList<int> esperados;
    // Both ends of each pair are included, so {47, 47} adds a single code and {3, 29} adds 27. The
    // fourteen ranges add up to the 102 codes checked below.
    for (const auto& [de, ate] : std::initializer_list<std::pair<int, int>>{{3, 29},
                                                                            {34, 45},
                                                                            {47, 47},
                                                                            {49, 57},
                                                                            {59, 59},
                                                                            {61, 61},
                                                                            {63, 63},
                                                                            {65, 67},
                                                                            {69, 78},
                                                                            {80, 100},
                                                                            {102, 111},
                                                                            {117, 117},
                                                                            {121, 121},
                                                                            {124, 127}})
        for (int c = de; c <= ate; ++c)
            esperados << c;
    EXPECT_EQ(esperados.size(), 102);
    // The lists are compared element by element, so CodigosComMensagemUrano must return the codes
    // in ascending order as well as the right set.
    EXPECT_EQ(CodigosComMensagemUrano(), esperados);
    for (int c : esperados)
        EXPECT_FALSE(MensagemCodigoUrano(c).isEmpty()) << c;
    // Codes in the gaps or beyond the ends must give an empty string rather than a filler text,
    // because emptiness is what marks a code without a message.
    for (int c : {1, 2, 30, 46, 58, 60, 101, 112, 128})
        EXPECT_TRUE(MensagemCodigoUrano(c).isEmpty()) << c;
    // The comparison is exact, so spellings such as \"Aliquota\" without an accent, \"seqüência\"
    // with its dieresis and the \\r inside the text of 104 must stay as they are.
    const std::pair<int, const char*> citados[] = {
        {3, "Falha no acesso a porta serial."},
        {5, "Porta serial não inicializada."},
        {8, "Impressora fora de linha, desligada ou desconectada."},
        {10, "Timeout na recepção da resposta da impressora."},
        {21, "Banco inexistente."},
        {22, "Coordenada(s) do campo Valor inválida(s)."},
        {28, "Valor do campo Espaçamento inválido."},
        {36, "Aliquota não carregada."},
        {49, "Impressora está com o papel acabando ou o papel acabou."},
        {50, "Redução Z Pendente."},
        {51, "Redução Z já realizada."},
        {52, "Comando fora de seqüência."},
        {53, "Não começou venda."},
        {76, "Relógio inconsistente."},
        {87, "Falta Papel."},
        {93, "Índice de forma de pagamento inválido."},
        {104, "Troca de documento não vinculado apenas após fechamento ou \ro nome da Moeda para o preenchimento do "
              "Cheque não foi carregado."},
        {105, "Vinculado não encontrado ou campo do Cheque Inválido."},
        {124, "Dia fechado."},
        {127, "Em documento vinculado."},
    };
    for (const auto& [codigo, texto] : citados)
        EXPECT_EQ(MensagemCodigoUrano(codigo), QString::fromUtf8(texto)) << codigo;
}

TEST_F(UranoConexao, CountersCachedAndAFailedReadAskedAgain)
{
    driver().IniciaVenda();
    // The CRO is emptied so that the printer has to be asked for it below. The COO must be unread
    // as well, or the refusal set next would never be reached.
    driver().cacheCRO.clear();
    Recusa(QStringLiteral("LeRegistrador"), 47);
    ctx.mensagens.Expect(QStringLiteral("Parâmetro inválido."), mtErro);
    QString coo;
    driver().RetornaCOO(coo);
    // A refused read leaves the caller's string empty and nothing in the cache, which is why the
    // next RetornaCOO asks the printer again and succeeds.
    EXPECT_EQ(coo, QString());
    ctx.mensagens.VerifyAndClear();
    driver().RetornaCOO(coo);
    // The number is padded with zeros to six digits, so a COO of 12 would read 000012.
    EXPECT_EQ(coo, QStringLiteral("%1").arg(Estado().coo, 6, 10, QLatin1Char('0')));
    const int leituras = Quantas(QStringLiteral("LeRegistrador"));
    driver().RetornaCOO(coo);
    QString cro;
    driver().RetornaCRO(cro);
    driver().RetornaCRO(cro);
    EXPECT_EQ(cro, QStringLiteral("0001"));
    // The count was taken once the COO was cached, so asking for it again adds nothing. The first
    // CRO request adds one read and the second adds none.
    EXPECT_EQ(Quantas(QStringLiteral("LeRegistrador")), leituras + 1) << "COO and CRO read once";
    QString serie, ecf;
    driver().RetornaNumeroSerie(serie);
    driver().RetornaNumeroSerie(serie);
    driver().RetornaNumeroECF(ecf);
    EXPECT_EQ(serie, teste_urano::kSerie);
    EXPECT_EQ(ecf, QStringLiteral("0001")) << "the printer's 3 digits in the 4 the till keys its rows by";
    // One CRO read, two serial reads and one ECF read make the four. Serving the serial from a
    // cache would hide a printer swapped while the till runs.
    EXPECT_EQ(Quantas(QStringLiteral("LeRegistrador")), leituras + 4) << "serial and ECF read every time";
    EXPECT_EQ(driver().RetornaNumeroCOO(), Estado().coo);
    QString movimento;
    driver().RetornaDataMovimento(movimento);
    EXPECT_EQ(movimento, QStringLiteral("15/03/24")) << "the computer's date";
}

TEST_F(UranoConexao, ClockWithinFifteenMinutes)
{
    struct Caso {
        const char* nome;
        int minutos;
        bool aceito;
    };
    for (const Caso& c : {Caso{"14 behind", -14, true}, Caso{"14 ahead", 14, true}, Caso{"16 behind", -16, false}}) {
        // The offset is kept in seconds, so 14 minutes behind becomes -840. With the computer at
        // 10:00 the printer then shows 09:46, which is accepted, while 16 behind gives 09:44 and
        // is refused.
        Altera([&](simecf::Estado& e) { e.relogio.deslocamentoSegundos = c.minutos * 60; });
        const QString impressora = kAgora.addSecs(c.minutos * 60).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        if (!c.aceito)
            ctx.mensagens.Expect(QStringLiteral("Data/Hora da impressora difere da Data/Hora do sistema!\rImpressora: ")
                                     + impressora
                                     + QStringLiteral("\rSistema: 15/03/2024 10:00\rVocê deve acertar a "
                                                      "Data/Hora do sistema e/ou da impressora."),
                                 mtErro);
        EXPECT_EQ(driver().VerificaDataHora(), c.aceito) << c.nome;
        if (c.aceito) {
            // The last five characters of the date and time are HH:mm, for example 09:46, so
            // horaImpressora holds the printer's time and not the computer's.
            EXPECT_EQ(driver().horaImpressora, impressora.right(5)) << c.nome;
        }
        ctx.mensagens.VerifyAndClear();
    }
}

TEST_F(UranoConexao, SerialChecked)
{
    EXPECT_TRUE(driver().VerificaSerie());
    // The swap happens after a successful check. The second check notices it because the serial is
    // read from the printer again.
    Altera([](simecf::Estado& e) { e.identidade.serie = QStringLiteral("OUTRA"); });
    ctx.mensagens.Expect(QStringLiteral("A Impressora foi trocada ou não está configurada."), mtInformacao);
    EXPECT_FALSE(driver().VerificaSerie());
}

TEST_F(UranoConexao, StateQueriesAndTheDrawer)
{
    EXPECT_TRUE(driver().VerificaPapel());
    EXPECT_FALSE(driver().ExisteCupomAberto());
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("fim"); });
    ctx.mensagens.Expect(QStringLiteral("Falta Papel."), mtErro);
    EXPECT_FALSE(driver().VerificaPapel());
    // Paper is put back so that the drawer steps below start from a printer in order.
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("ok"); });

    ParamsEcf()->LocalConfig.ABRIRGAVETA = QStringLiteral("S");
    ParamsEcf()->LocalConfig.GAVETAACOPLADA = QStringLiteral("S");
    EXPECT_TRUE(driver().AbreGaveta());
    EXPECT_TRUE(Estado().gavetaAberta);
    // The answer is false even though the simulated drawer was found open just above, so no caller
    // can use it to learn whether the drawer is open.
    EXPECT_FALSE(driver().VerificaGaveta()) << "never open for this printer";
    EXPECT_EQ(Quantas(QStringLiteral("AbreGaveta")), 1);
}

TEST(UranoModelos, SettingsOfBothClasses)
{
    struct Caso {
        const char* classe;
        std::unique_ptr<TUrano> driver;
        int colunas;
        bool cheque;
    };
    // No library is loaded here, so these values must come from construction alone. The cheque
    // setting agrees with the loading test, where the 1EFC library lacks NomeMoeda.
    Caso casos[] = {{"TUrano", std::make_unique<TUrano>(), 48, false},
                    {"TUrano2EFC", std::make_unique<TUrano2EFC>(), 40, true}};
    for (const Caso& c : casos) {
        const TUrano& d = *c.driver;
        EXPECT_EQ(d.CodSubstituicao, QStringLiteral("FF")) << c.classe;
        EXPECT_EQ(d.CodNaoIncidencia, QStringLiteral("NN")) << c.classe;
        EXPECT_EQ(d.CodIsencao, QStringLiteral("II")) << c.classe;
        EXPECT_EQ(d.NumeroColunas, c.colunas) << c.classe;
        EXPECT_EQ(d.SuportaCheque, c.cheque) << c.classe;
        EXPECT_TRUE(d.RelatorioAntesLeituraX) << c.classe;
        EXPECT_FALSE(d.cooContaProximoDocumento) << c.classe;
    }
}
