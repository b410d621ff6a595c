// The Digiarte driver's replies, values and printer state over libECF32M.so and the
// simulated printer: the reply codes and their table, the lost and busy replies, the
// parameters and their caches, the clock, the status positions and the settings.
#include "DigiarteTeste.h"

#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "devices/digiarte/CodigosDigiarte.h"

#include <QtCore/QSet>

using teste_digiarte::DigiarteTeste;
using teste_digiarte::kErroComunicacao;

namespace {

class DigiarteConexao : public DigiarteTeste {};

} // namespace

TEST(CodigosDigiarte, SeventyTwoCodesInOrderEachWithItsMessage)
{
    int n = 0;
    const CodigoDigiarte* tabela = TabelaCodigosDigiarte(n);
    ASSERT_EQ(n, 72);
    QSet<int> esperados;
    // The ranges hold 7 + 5 + 19 + 27 + 9 + 3 + 2 = 72 codes. A table of 72 entries, each in this
    // set and in strictly rising order, can neither repeat a code nor leave one out.
    for (const auto& [de, ate] : {std::pair{1, 7}, {9, 13}, {15, 33}, {36, 62}, {84, 92}, {94, 96}, {98, 99}})
        for (int c = de; c <= ate; ++c)
            esperados.insert(c);
    QSet<QString> mensagens;
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(esperados.contains(tabela[i].codigo)) << tabela[i].codigo;
        if (i > 0) {
            EXPECT_LT(tabela[i - 1].codigo, tabela[i].codigo);
        }
        mensagens.insert(QString::fromUtf8(tabela[i].mensagem));
    }
    EXPECT_EQ(mensagens.size(), 72) << "one message per code";
    EXPECT_EQ(MensagemCodigoDigiarte(41),
              QStringLiteral("Número máximo de itens por cupom ultrapassado (Nº máximo = 450)."));
    EXPECT_EQ(MensagemCodigoDigiarte(5), QStringLiteral("Campo deve iniciar com \"@\", \"&\" ou \"%\"."));
    // 8 falls in the gap between 7 and 9, so the lookup gives the general text instead of a
    // neighbour's.
    EXPECT_EQ(MensagemCodigoDigiarte(8), QStringLiteral("Erro Não Definido!!!"));
}

TEST_F(DigiarteConexao, SettingsOfTheFamily)
{
    EXPECT_EQ(driver().CodSubstituicao, QStringLiteral("F00"));
    EXPECT_EQ(driver().CodNaoIncidencia, QStringLiteral("N00"));
    EXPECT_EQ(driver().CodIsencao, QStringLiteral("I00"));
    EXPECT_EQ(driver().NumeroColunas, 48);
    EXPECT_FALSE(driver().cooContaProximoDocumento);
    EXPECT_FALSE(driver().SuportaCheque);
    // The port is already open when the test starts: loading this driver opens it, and does so
    // once.
    EXPECT_EQ(Quantas(QStringLiteral("OpenCif")), 1);
}

// Each row drives the drawer's opening, whose reply the injected fault replaces.
TEST_F(DigiarteConexao, ReplyCodesDecideTheAnswer)
{
    struct Caso {
        const char* nome;
        QString efeito;
        int codigo;
        bool esperado;
        QString mensagem; // empty: none
    };
    // Codes 1 and 3 pass silently even though they are not 0. A code outside the table still
    // fails, with the general text. The first row injects no fault, so it shows the simulated
    // printer's own reply.
    const Caso casos[] = {
        {"00 done", QString(), 0, true, {}},
        {"01 done with little paper", QStringLiteral("recusa"), 1, true, {}},
        {"03 done", QStringLiteral("recusa"), 3, true, {}},
        {"08 not in the table", QStringLiteral("recusa"), 8, false, QStringLiteral("Erro Não Definido!!!")},
        {"33 no paper", QStringLiteral("recusa"), 33, false, QStringLiteral("Detectado falta de papel.")},
        {"reply lost", QStringLiteral("respostaPerdida"), -1, false, kErroComunicacao},
    };
    for (const Caso& c : casos) {
        // The rule serves one call, so a row does not disturb the one after it.
        if (!c.efeito.isEmpty())
            Regra(QStringLiteral("AbrirGaveta"), c.efeito, c.codigo);
        if (!c.mensagem.isEmpty())
            ctx.mensagens.Expect(c.mensagem, mtErro);
        EXPECT_EQ(driver().AbreGaveta(), c.esperado) << c.nome;
        ctx.mensagens.VerifyAndClear();
    }
}

// The drawer's opening has nothing to settle a lost reply by: its reply alone decides.
TEST_F(DigiarteConexao, ReplyOfTheLibraryItself)
{
    struct Caso {
        const char* nome;
        int codigo; // ObtemRetorno's injected result
        int vezes;
        bool esperado;
        int buscas; // ObtemRetorno calls
    };
    // Only -97 makes the driver fetch the reply again. Five of them and then the real reply make 6
    // fetches; when they never end, it gives up after 8. A result of 0 with nothing written to the
    // buffer is still a lost reply, not a success.
    const Caso casos[] = {
        {"-95: no reply", -95, 1, false, 1},
        {"buffer left untouched", 0, 1, false, 1},
        {"-97 five times, then the reply", -97, 5, true, 6},
        {"-97 for ever: stopped at the bound", -97, -1, false, 8},
    };
    for (const Caso& c : casos) {
        // Rules left over from an earlier row would change this row's number of fetches.
        Altera([](simecf::Estado& e) { e.falhas.clear(); });
        Regra(QStringLiteral("ObtemRetorno"), QStringLiteral("recusa"), c.codigo, c.vezes);
        // Marks the place in the call log, so that only the fetches made by this row are counted.
        const qsizetype antes = NumeroChamadas();
        if (!c.esperado)
            ctx.mensagens.Expect(kErroComunicacao, mtErro);
        EXPECT_EQ(driver().AbreGaveta(), c.esperado) << c.nome;
        ctx.mensagens.VerifyAndClear();
        EXPECT_EQ(Sequencia(antes).count(QStringLiteral("ObtemRetorno")), c.buscas) << c.nome;
    }
}

// On code 48 the driver also ends the non-fiscal document and collects that command's reply. This
// does not rescue the reading: LeituraX still answers false with the code's message.
TEST_F(DigiarteConexao, Code48EndsTheNonFiscalDocumentFirst)
{
    Recusa(QStringLiteral("LeituraX"), 48);
    ctx.mensagens.Expect(QStringLiteral("Necessário executar uma Leitura X."), mtErro);
    const qsizetype antes = NumeroChamadas();
    EXPECT_FALSE(driver().LeituraX());
    const QStringList seq = Sequencia(antes);
    // Only the last two calls are compared, so the ending has to come after everything else that
    // LeituraX sends.
    EXPECT_EQ(seq.mid(seq.size() - 2),
              (QStringList{QStringLiteral("EncerraCupomNaoFiscal"), QStringLiteral("ObtemRetorno")}));
}

TEST_F(DigiarteConexao, ValuesAndTheirCaches)
{
    // The last reduction is dated in June and the movement in March, so an exchange of the two
    // dates would show. CRO 7 and ECF number 012 are both brought to four digits.
    Altera([](simecf::Estado& e) {
        e.identidade.cro = 7;
        e.identidade.numeroEcf = QStringLiteral("012");
        simecf::RegistroZ z;
        z.emissao = QDateTime(QDate(2024, 6, 15), QTime(23, 0));
        e.memoriaFiscal.append(z);
    });
    QString texto;
    driver().RetornaDataUltimaReducao(texto);
    EXPECT_EQ(texto, QStringLiteral("15/06/24"));
    driver().RetornaNumeroSerie(texto);
    EXPECT_EQ(texto, teste_digiarte::kSerie);
    driver().RetornaNumeroECF(texto);
    EXPECT_EQ(texto, QStringLiteral("0012"));
    driver().RetornaDataMovimento(texto);
    EXPECT_EQ(texto, QStringLiteral("15/03/24"));

    // A short reply (the refusal's) caches nothing: the next read asks again.
    Recusa(QStringLiteral("EcfPar"), 22);
    // With a value still cached, RetornaCRO could answer without calling EcfPar, and the refusal
    // would wait for some later read.
    driver().cacheCRO.clear();
    driver().RetornaCRO(texto);
    EXPECT_EQ(texto, QString());
    driver().RetornaCRO(texto);
    EXPECT_EQ(texto, QStringLiteral("0007"));

    // A COO that is never a number: retried at the bound, then empty.
    Regra(QStringLiteral("EcfPar"), QStringLiteral("naoNumerico"), -1, -1);
    driver().cacheCOO.clear();
    const qsizetype antes = NumeroChamadas();
    driver().RetornaCOO(texto);
    EXPECT_EQ(texto, QString());
    // A text that is not a number is asked for again, up to four tries in all. The three pauses
    // lie between them, with none after the last.
    EXPECT_EQ(Sequencia(antes).count(QStringLiteral("EcfPar")), 4);
    EXPECT_EQ(ctx.pausas.count(100), 3) << "100 ms between the tries";
}

TEST_F(DigiarteConexao, ClockWithinFifteenMinutes)
{
    for (int minutos : {14, 16}) {
        // The printer is set ahead of the system's 10:00, to 10:14 and then 10:16. Only the second
        // is beyond the limit and needs an expected message.
        Altera([&](simecf::Estado& e) { e.relogio.deslocamentoSegundos = minutos * 60; });
        if (minutos == 16)
            ctx.mensagens.Expect(QStringLiteral("Data/Hora da impressora difere da Data/Hora do sistema!\rImpressora: "
                                                "15/03/2024 10:16\rSistema: 15/03/2024 10:00\rVocê deve acertar a "
                                                "Data/Hora do sistema e/ou da impressora."),
                                 mtErro);
        EXPECT_EQ(driver().VerificaDataHora(), minutos == 14) << minutos;
    }
    // The loop ends with the refused 10:16, yet the field still holds 10:14: a time outside the
    // limit is not stored.
    EXPECT_EQ(driver().horaImpressora, QStringLiteral("10:14"));
}

TEST_F(DigiarteConexao, StatusPositions)
{
    ParamsEcf()->LocalConfig.ABRIRGAVETA = QStringLiteral("S");
    struct Caso {
        const char* nome;
        QString acoplada;
        bool sensor;
        bool aberta;
    };
    // The wiring setting decides how the sensor is read: with N an active sensor means closed,
    // with S it means open. The same printer state therefore gives opposite answers.
    const Caso casos[] = {
        {"N, sensor off: open", QStringLiteral("N"), false, true},
        {"N, sensor on: closed", QStringLiteral("N"), true, false},
        {"S, sensor on: open", QStringLiteral("S"), true, true},
        {"S, sensor off: closed", QStringLiteral("S"), false, false},
    };
    for (const Caso& c : casos) {
        ParamsEcf()->LocalConfig.GAVETAACOPLADA = c.acoplada;
        Altera([&](simecf::Estado& e) { e.gavetaAberta = c.sensor; });
        EXPECT_EQ(driver().VerificaGaveta(), c.aberta) << c.nome;
    }
    EXPECT_TRUE(driver().VerificaPapel());
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("fim"); });
    EXPECT_FALSE(driver().VerificaPapel());
}

// The printer's state answers, not the last reply: a refused command before each question.
TEST_F(DigiarteConexao, OpenDocumentFollowsTheStatus)
{
    EXPECT_FALSE(driver().ExisteCupomAberto());
    // The coupon is opened directly in the simulated printer, behind the driver's back, so the
    // driver can only learn of it by asking.
    Altera([](simecf::Estado& e) { simecf::ImpressoraSimulada(e).AbreCupom(QString()); });
    Recusa(QStringLiteral("AbrirGaveta"), 23);
    // The pattern matches any text that is not empty, because only the refusal matters here and
    // not its wording.
    ctx.mensagens.ExpectMatching(QStringLiteral("."), mtErro);
    EXPECT_FALSE(driver().AbreGaveta());
    EXPECT_TRUE(driver().ExisteCupomAberto());
    // The coupon is removed before the report is opened, so the next answer can come only from the
    // non-fiscal document.
    Altera([](simecf::Estado& e) {
        e.cupom.reset();
        simecf::ImpressoraSimulada ecf(e);
        ecf.RelatorioGerencial(QString());
    });
    EXPECT_TRUE(driver().ExisteCupomAberto()) << "a non-fiscal document counts";
    ctx.mensagens.Expect(QStringLiteral("Cupom Não Fiscal Aberto !\rExiste um Cupom Não Fiscal Aberto e o Mesmo Será "
                                        "Finalizado"),
                         mtInformacao);
    // PreparaOperacao does not stop at the open document: it announces it, ends it and answers
    // true, leaving the printer free.
    EXPECT_TRUE(driver().PreparaOperacao());
    EXPECT_FALSE(driver().ExisteCupomAberto());
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

TEST_F(DigiarteConexao, DaylightSavingSwitchEndsTheProgramWhenTheClocksPartWays)
{
    bool terminou = false;
    // The receiver records the request to end, so the test goes on running. It holds a reference
    // to a local variable, and must be put back before the function returns.
    const ReceptorTermino anterior = DefineReceptorTermino([&] { terminou = true; });
    ctx.mensagens.ExpectMatching(QStringLiteral("^Data/Hora da impressora difere"), mtErro);
    // Moving only the printer's clock takes it beyond the fifteen minutes from the system's, so
    // the clock check reports a difference. The switch itself worked, which is why the answer is
    // true although the program is told to end.
    EXPECT_TRUE(driver().AlternaHorarioVerao());
    EXPECT_TRUE(terminou);
    EXPECT_EQ(Argumentos(QStringLiteral("ProgramaHorarioVerao")), QJsonArray{QStringLiteral("+")});
    EXPECT_TRUE(Estado().relogio.horarioVerao);
    // The checks above are EXPECTs, so this restoring runs even when one of them fails.
    DefineReceptorTermino(anterior);
    EsqueceTermino();
}
