// The Elgin driver's loading, codes, registers, the elgin.dll bracket and the printer checks,
// over the DLLG2 and elgin stand-ins and the simulated printer.
#include "ElginTeste.h"

#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "devices/elgin/CodigosElgin.h"
#include "devices/elgin/FuncoesElgin.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "standins/elgin/CodigosElgin.h"
#include "standins/simecf/RegistroChamadas.h"

using teste_elgin::ElginTeste;
using teste_elgin::kAgora;

namespace {

// Commands go through the DLLG2 interpreter and most counter queries through the elgin library,
// and the two cannot hold the port together, so the driver closes the interpreter around a query
// and opens it again. The tests plant a refusal or change the printer's state, then check the
// return value, the message shown and the order of recorded calls. The code tables are checked
// without a printer. Loading tests build a driver of their own and use this helper, which returns
// the text of the load error, or an empty string when loading succeeds.
QString TextoCarga(const std::function<void()>& carga)
{
    try {
        carga();
    } catch (const ErroCarregaDll& e) {
        return e.Texto();
    }
    return {};
}

class ElginConexao : public ElginTeste {};

} // namespace

// Uses plain TEST because the ElginConexao fixture comes with its driver already loaded, while
// these cases need libraries to be absent.
TEST(ElginCarga, MissingInterpreterIsNamedWhateverTheQueryLibraryDoes)
{
    const QString dllg2 = QStringLiteral("Não foi possível carregar a biblioteca DLLG2.DLL!\rO ECF pode não funcionar "
                                         "corretamente.");
    const QString elgin = QStringLiteral("Não foi possível carregar a biblioteca elgin.dll!\rO ECF pode não funcionar "
                                         "corretamente.");
    struct Caso {
        QStringList presentes;
        QString texto;
    };
    // With neither library, or only the query library, the error names DLLG2; elgin.dll is named
    // only once the interpreter is present. A change in loading order would show in the second
    // case.
    const Caso casos[] = {
        {{}, dllg2}, {{QStringLiteral("libelgin.so")}, dllg2}, {{QStringLiteral("libDLLG2.so")}, elgin}};
    for (const Caso& c : casos) {
        DriverContext ctx;
        // The driver is pointed at this context's own folder, which holds just the libraries
        // copied for the case.
        qputenv("VORPANE_HOME", QFile::encodeName(ctx.pasta.Path()));
        for (const teste_ecf::BibliotecaSubstituta& b : teste_elgin::Bibliotecas()) {
            if (c.presentes.contains(b.nome)) {
                ASSERT_TRUE(QFile::copy(b.origem, ctx.pasta.Path(b.nome)));
            }
        }
        // Declared after ctx, so it is destroyed before the context and the folder its libraries
        // were loaded from.
        TElgin driver;
        EXPECT_EQ(TextoCarga([&] { driver.CarregaDll(); }), c.texto) << c.presentes.join(u',').toStdString();
        qunsetenv("VORPANE_HOME");
    }
}

TEST_F(ElginConexao, LoadingOpensTheConfiguredPortAndBindsEveryFunction)
{
    EXPECT_EQ(Sequencia().first(), QStringLiteral("IniciaDriver"));
    EXPECT_EQ(Argumentos(QStringLiteral("IniciaDriver")), QJsonArray{QStringLiteral("COM1")});
    // The count covers both libraries together, so binding one more function in either of them
    // means raising it.
    EXPECT_EQ(driver().Dllg2().Vinculadas() + driver().Elgin().Vinculadas(), 35);
    EXPECT_TRUE(driver().Elgin().Ausentes().isEmpty());
}

// Two reports come out of one refusal: the message for the interpreter's code, then the load error
// with its own text. A second driver is needed because the fixture's has already opened its port.
TEST_F(ElginConexao, PortTheInterpreterRefusesStopsTheLoading)
{
    Recusa(QStringLiteral("IniciaDriver"), elgin::kParametroValor);
    ctx.mensagens.Expect(QStringLiteral("Valor de parâmetro fora da faixa."), mtErro);
    TElgin outro;
    EXPECT_EQ(TextoCarga([&] { outro.CarregaDll(); }), QStringLiteral("Não foi possível abrir a porta de comunicação"));
}

TEST_F(ElginConexao, CommandCodesAreDecodedByTheTable)
{
    EXPECT_TRUE(driver().TrataErro(0));
    ctx.mensagens.Expect(QStringLiteral("Tempo de execução esgotado."), mtErro);
    // Zero is success and any other code tried here fails. A code in the table shows its text
    // first; one outside it returns false with no message, so the caller gets only the result.
    EXPECT_FALSE(driver().TrataErro(11010));
    EXPECT_FALSE(driver().TrataErro(12345)) << "an unknown code fails silently";
    // The printer's own refusal, through a whole command.
    Recusa(QStringLiteral("AbreGaveta"), elgin::kSequencia);
    ctx.mensagens.Expect(QStringLiteral("Comando fora de seqüência."), mtErro);
    // The refusal is used up by this call, and the same command then works, which shows that a
    // refused command leaves the driver usable.
    EXPECT_FALSE(driver().AbreGaveta());
    EXPECT_TRUE(driver().AbreGaveta());
    EXPECT_TRUE(Estado().gavetaAberta);
}

TEST(CodigosElgin, TableHoldsTheGroupsAndTheQuotedTexts)
{
    // The expected codes are built from 13 inclusive ranges: 1 to 2 gives 2, 1000 to 1012 gives
    // 13, 8000 to 8096 gives 97, and so on up to 186. The count checks this list itself before it
    // is compared with the driver's table.
    QList<int> esperados;
    for (const auto& [de, ate] : std::initializer_list<std::pair<int, int>>{{1, 2},
                                                                            {1000, 1012},
                                                                            {2000, 2002},
                                                                            {3000, 3003},
                                                                            {4000, 4004},
                                                                            {5000, 5002},
                                                                            {6000, 6001},
                                                                            {7000, 7004},
                                                                            {8000, 8096},
                                                                            {9000, 9010},
                                                                            {10000, 10003},
                                                                            {11000, 11019},
                                                                            {15001, 15017}})
        for (int c = de; c <= ate; ++c)
            esperados << c;
    EXPECT_EQ(esperados.size(), 186);
    const std::span<const int> codigos = CodigosElgin();
    // The comparison includes the order, so the table has to stay ascending, without gaps or
    // duplicates inside a range.
    EXPECT_EQ(QList<int>(codigos.begin(), codigos.end()), esperados);
    for (int c : esperados)
        EXPECT_FALSE(MensagemCodigoElgin(c).isEmpty()) << c;
    // Mostly the neighbours of the ranges, such as 999 and 1013 around 1000 to 1012, where a limit
    // that is off by one would show.
    for (int c : {0, 3, 999, 1013, 8097, 11020, 15000, 15018, 12345})
        EXPECT_TRUE(MensagemCodigoElgin(c).isEmpty()) << c;
    // Codes 2000 and 4000 share one text, so a message alone does not tell which code came back.
    const std::pair<int, const char*> citados[] = {
        {1, "Não foi possível alocar mais memória."},
        {1000, "Memória Fiscal foi desconectada."},
        {2000, "Erro de leitura no dispositivo físico."},
        {4000, "Erro de leitura no dispositivo físico."},
        {7003, "Impressora está sem papel para imprimir."},
        {7004, "Faltou papel durante a impressão do comando."},
        {8000, "Comando fora de seqüência."},
        {8017, "Total pago inferior ao total do cupom."},
        {9009, "MFD não possui mais espaço para escrita."},
        {11006, "Não existe o comando no protocolo."},
        {11007, "Estado atual não permite a execução deste comando."},
        {11010, "Tempo de execução esgotado."},
        {15007, "Dia já Fechado."},
        {15008, "Dia aberto."},
        {15009, "Falta reducao Z."},
        {15011, "Sem bobina de papel na estação de documento fiscal."},
        {15017, "ECF não encontra-se em linha para executar o comando."},
    };
    for (const auto& [codigo, texto] : citados)
        EXPECT_EQ(MensagemCodigoElgin(codigo), QString::fromUtf8(texto)) << codigo;
    // The query library's return values have a table apart from the command codes. Of those tried
    // here only -10 has a text; the others stay silent.
    EXPECT_EQ(MensagemRetornoElgin(-10), QStringLiteral("Impressora offline ou desligada."));
    for (int r : {1, -3, -6, 2})
        EXPECT_TRUE(MensagemRetornoElgin(r).isEmpty()) << r;
}

TEST_F(ElginConexao, StandInRefusesMissingUnknownAndIllTypedParameters)
{
    struct Caso {
        QList<ParamElgin> parametros;
        int codigo;
    };
    const Caso casos[] = {
        {{}, elgin::kParametroAusente},
        {{{"Avanco", QStringLiteral("2,5"), 4}}, elgin::kParametroTipo},
        {{{"Avanco", QStringLiteral("200"), 7}}, elgin::kParametroTipo},
        {{{"Avanco", QStringLiteral("200"), 4}, {"Linhas", QStringLiteral("1"), 4}}, elgin::kParametroDesconhecido},
        {{{"Avanco", QStringLiteral("200"), 4}}, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(driver().Executa("AvancaPapel", c.parametros), c.codigo);
    EXPECT_EQ(driver().Executa("ImprimeCheque"), elgin::kComandoDesconhecido);
    // The comma is the decimal mark and the dot separates thousands, so 1.234,50 is well formed
    // while 1.5 and 1,234.50 are not.
    const std::pair<const char*, bool> decimais[] = {{"1,5", true}, {"-1,5", true}, {"1.234,50", true},
                                                     {"2", true},   {"1.5", false}, {"1,234.50", false},
                                                     {"", false}};
    Item(QStringLiteral("1"), 1, 1.0);
    ASSERT_TRUE(Vende());
    for (const auto& [valor, aceito] : decimais) {
        const std::optional<int> codigo = driver().Executa(
            "PagaCupom", {{"CodMeioPagamento", QStringLiteral("-2"), 4}, {"Valor", QString::fromLatin1(valor), 6}});
        // Only the type error counts. A well-formed value may still be refused for another reason,
        // as a negative payment might be, without failing the test. An empty optional would also
        // count as accepted here.
        EXPECT_EQ(codigo != elgin::kParametroTipo, aceito) << valor;
    }
}

TEST_F(ElginConexao, EveryQueryRunsWithTheInterpreterClosedAndReopensIt)
{
    QString texto;
    // Keeps the calls made while loading out of the sequence compared below.
    const qsizetype antes = NumeroChamadas();
    driver().RetornaCRZ(texto);
    driver().RetornaGrandeTotal(texto);
    EXPECT_FALSE(driver().VerificaReducaoZPendente());
    EXPECT_EQ(driver().RetornaCCF(), 0);
    const QList<QJsonObject> chamadas = simecf::LeChamadas(caminho).mid(antes);
    QStringList sequencia;
    for (const QJsonObject& c : chamadas) {
        const QString funcao = c.value(QStringLiteral("funcao")).toString();
        sequencia << funcao;
        if (funcao.startsWith(QLatin1String("Elgin_"))) {
            // A query succeeds only while the port is free, so this result confirms that the
            // interpreter was really closed when the call was made, not just that a close was
            // logged.
            EXPECT_EQ(c.value(QStringLiteral("resultado")).toInt(), elgin::kElginFeito) << qPrintable(funcao);
        }
    }
    // Four queries of three calls each. The interpreter is reopened after each one, even when
    // another query follows at once.
    const QStringList esperada{QStringLiteral("EncerraDriver"),
                               QStringLiteral("Elgin_NumeroReducoes"),
                               QStringLiteral("IniciaDriver"),
                               QStringLiteral("EncerraDriver"),
                               QStringLiteral("Elgin_InicioFimGTsMFD"),
                               QStringLiteral("IniciaDriver"),
                               QStringLiteral("EncerraDriver"),
                               QStringLiteral("Elgin_VerificaZPendente"),
                               QStringLiteral("IniciaDriver"),
                               QStringLiteral("EncerraDriver"),
                               QStringLiteral("Elgin_ContadorCupomFiscalMFD"),
                               QStringLiteral("IniciaDriver")};
    EXPECT_EQ(sequencia, esperada);

    // With the interpreter holding the port the query library answers nothing.
    TBufferResposta crz(4);
    // Calling the library directly skips the close and reopen that the driver's own queries do, so
    // the port is still taken.
    ctx.mensagens.Expect(QStringLiteral("Erro ao abrir a porta de comunicação."), mtAlerta);
    EXPECT_FALSE(driver().TrataRetornoElgin(driver().Elgin().NumeroReducoes(crz.Dados())));

    // A reply that does not read as a counter raises, with the port already given back.
    Falha(QStringLiteral("Elgin_ContadorCupomFiscalMFD"), QStringLiteral("naoNumerico"));
    Altera([](simecf::Estado& e) { e.ccf = 12; });
    // The conversion error must leave RetornaCCF only after the port is given back; otherwise the
    // interpreter would stay closed and the drawer command below would fail.
    EXPECT_THROW(driver().RetornaCCF(), ErroConversao);
    EXPECT_EQ(Sequencia().last(), QStringLiteral("IniciaDriver"));
    EXPECT_TRUE(driver().AbreGaveta());
}

TEST_F(ElginConexao, OfflineQueryShowsItsTextAndTheNextCommandStillWorks)
{
    Recusa(QStringLiteral("Elgin_NumeroReducoes"), elgin::kElginDesligada);
    ctx.mensagens.Expect(QStringLiteral("Impressora offline ou desligada."), mtAlerta);
    // Starts with a text so that the check shows the failed query empties the caller's variable
    // instead of leaving the old value in it.
    QString crz = QStringLiteral("antes");
    driver().RetornaCRZ(crz);
    EXPECT_TRUE(crz.isEmpty());
    EXPECT_TRUE(driver().AbreGaveta());
    EXPECT_EQ(Chamadas(QStringLiteral("AbreGaveta")).size(), 1);
}

// Items still waiting to be sold keep these calls away from the printer. They return true without
// sending anything, so true from AbreGaveta does not mean here that the drawer was opened.
TEST_F(ElginConexao, ChecksPassWithoutThePrinterWhileItemsAreQueued)
{
    Item(QStringLiteral("1"), 1, 1.0);
    Item(QStringLiteral("2"), 1, 1.0);
    const qsizetype antes = NumeroChamadas();
    EXPECT_TRUE(driver().VerificaSerie());
    EXPECT_TRUE(driver().VerificaDataHora());
    EXPECT_TRUE(driver().AbreGaveta());
    EXPECT_EQ(NumeroChamadas(), antes);
}

TEST_F(ElginConexao, PaperRegistersSetTheStatusAndRefuse)
{
    EXPECT_TRUE(driver().VerificaPapel());
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("pouco"); });
    EXPECT_FALSE(driver().VerificaPapel()) << "little paper refuses too";
    EXPECT_EQ(ctx.status, QList<int>{4});
    // Emptied so that the next check sees only the statuses of the second reading.
    ctx.status.clear();
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("fim"); });
    EXPECT_FALSE(driver().VerificaPapel());
    // At the end of the paper the low-paper register is set as well, so status 4 is sent first and
    // 5 after it. The order matters because the last one stays on the line.
    EXPECT_EQ(ctx.status, (QList<int>{4, 5})) << "both registers read 1: the line ends at status 5";
}

TEST_F(ElginConexao, ClockWithinFifteenMinutesPasses)
{
    // The simulated clock starts from 10:00, so 14 minutes give 10:14 and pass, while 16 give
    // 10:16 and are refused.
    Altera([](simecf::Estado& e) { e.relogio.deslocamentoSegundos = 14 * 60; });
    EXPECT_TRUE(driver().VerificaDataHora());
    EXPECT_EQ(driver().horaImpressora, QStringLiteral("10:14"));
    Altera([](simecf::Estado& e) { e.relogio.deslocamentoSegundos = 16 * 60; });
    // Only the start of the message is matched, up to the printer's time; what follows is left
    // open.
    ctx.mensagens.ExpectMatching(QStringLiteral("^Data/Hora da impressora difere da Data/Hora do sistema!\rImpressora: "
                                                "15/03/2024 10:16\r"),
                                 mtErro);
    EXPECT_FALSE(driver().VerificaDataHora());
}

TEST_F(ElginConexao, SerialIsComparedWithTheConfiguredOne)
{
    EXPECT_TRUE(driver().VerificaSerie());
    Altera([](simecf::Estado& e) { e.identidade.serie = QStringLiteral("EL0510BR00000999"); });
    ctx.mensagens.Expect(QStringLiteral("Impressora foi trocada ou não configurada."), mtAlerta);
    EXPECT_FALSE(driver().VerificaSerie());
    // The printer still holds the changed serial, yet the message must speak of communication: a
    // missing reply is not to be taken for an exchanged printer.
    Falha(QStringLiteral("LeRegistrador"), QStringLiteral("semResposta"));
    ctx.mensagens.Expect(QStringLiteral("Falha na comunicação com a Impressora."), mtAlerta);
    EXPECT_FALSE(driver().VerificaSerie());
}
