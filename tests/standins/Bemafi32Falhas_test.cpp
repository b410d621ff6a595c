// Injected faults, paper, persistence and unreadable state of the simulated printer.
#include "Bemafi32Teste.h"

#include "harness/Espera.h"
#include "standins/simecf/ControleEcf.h"
#include "standins/simecf/RegistroChamadas.h"

#include <chrono>
#include <future>
#include <thread>

namespace teste_bemafi {
namespace {

using FalhasTest = Bemafi32Teste;

// Sells one unit at 7,00 and returns the code unchecked, because the tests expect refusals and
// lost answers as well as success.
int VendeUm(Bemafi32Teste& t)
{
    return t.Chama("Bematech_FI_VendeItem", "1", "ITEM", "01", "I", "1000", 2, "700", "$", "0");
}

TEST_F(FalhasTest, RespostaPerdidaDeixaOItemRegistrado)
{
    ASSERT_EQ(Chama("Bematech_FI_AbreCupom", ""), 1);
    // Without further arguments the rule acts on the first matching call and is then spent, as the
    // second sale shows.
    Falha(QStringLiteral("Bematech_FI_VendeItem"), QStringLiteral("respostaPerdida"));
    const qint64 gt = Estado().grandeTotal;
    // Code 0 says only that no answer came. The sale is in the totals, the coupon and the paper,
    // so a caller can't take 0 as proof that nothing was sold.
    EXPECT_EQ(VendeUm(*this), 0);
    const simecf::Estado e = Estado();
    EXPECT_EQ(e.grandeTotal, gt + 700) << "o comando foi executado";
    EXPECT_EQ(e.cupom->itens.size(), 1);
    EXPECT_EQ(e.Papel().filter(QStringLiteral("001 1 ITEM")).size(), 1);
    EXPECT_EQ(VendeUm(*this), 1) << "a regra disparou uma vez só";
    const QList<QJsonObject> chamadas = simecf::LeChamadas(caminho);
    ASSERT_GE(chamadas.size(), 2);
    // The log ends with the two sales: the next to last is the one whose answer was lost, logged
    // with the 0 the caller got. Arguments count from 0, so index 5 is the sixth one, the integer
    // 2.
    EXPECT_EQ(chamadas.at(chamadas.size() - 2).value(QStringLiteral("resultado")).toInt(), 0);
    EXPECT_EQ(chamadas.last().value(QStringLiteral("argumentos")).toArray().at(5).toInt(), 2) << "casas decimais";
}

TEST_F(FalhasTest, SemRespostaNaoExecuta)
{
    ASSERT_EQ(Chama("Bematech_FI_AbreCupom", ""), 1);
    // The fourth argument is how many matching calls pass before the rule acts. The caller sees
    // the same 0 as with a lost answer, but here paper and coupon stay as they were.
    Falha(QStringLiteral("Bematech_FI_VendeItem"), QStringLiteral("semResposta"), 1);
    EXPECT_EQ(VendeUm(*this), 1) << "pula a primeira chamada";
    const QStringList papel = Estado().Papel();
    EXPECT_EQ(VendeUm(*this), 0);
    EXPECT_EQ(Estado().Papel(), papel);
    EXPECT_EQ(Estado().cupom->itens.size(), 1);
}

TEST_F(FalhasTest, RespostaPerdidaNaConsultaNaoEscreveOBuffer)
{
    Falha(QStringLiteral("Bematech_FI_NumeroCupom"), QStringLiteral("respostaPerdida"));
    // Starts at 1 so that the 0 has to come from the call. The six blanks show that no digit
    // reached the buffer.
    int codigo = 1;
    EXPECT_EQ(Consulta("Bematech_FI_NumeroCupom", 6, &codigo), QStringLiteral("      "));
    EXPECT_EQ(codigo, 0);
}

TEST_F(FalhasTest, QuedaDeEnergiaMantemOCupomAberto)
{
    AbreCupomComItens({{"1000", "100"}, {"1000", "200"}});
    // The asterisk matches any function. Unlike the single-shot faults, this one leaves the
    // printer off, so every later call gets -6 until desligada is cleared in the state.
    Falha(QStringLiteral("*"), QStringLiteral("desliga"));
    EXPECT_EQ(VendeUm(*this), -6);
    int ack = 0, st1 = 0, st2 = 0;
    EXPECT_EQ(Chama("Bematech_FI_VerificaEstadoImpressora", &ack, &st1, &st2), -6) << "tudo falha até a energia voltar";
    EXPECT_EQ(Chama("Bematech_FI_AbrePortaSerial"), -6);
    Altera([](simecf::Estado& e) { e.desligada = false; });
    ASSERT_EQ(Chama("Bematech_FI_VerificaEstadoImpressora", &ack, &st1, &st2), 1);
    EXPECT_EQ(st1 & 2, 2) << "o cupom continua aberto";
    // Still the two items from before the power cut: the sale that met it was not recorded.
    EXPECT_EQ(Estado().cupom->itens.size(), 2);
}

TEST_F(FalhasTest, RecusaComCodigoOcupadoENaoNumerico)
{
    // The last three arguments are calls to skip, times to act and the code to return: skip none,
    // act once, answer -5.
    Falha(QStringLiteral("Bematech_FI_AbrePortaSerial"), QStringLiteral("recusa"), 0, 1, -5);
    EXPECT_EQ(Chama("Bematech_FI_AbrePortaSerial"), -5);
    EXPECT_EQ(Chama("Bematech_FI_AbrePortaSerial"), 1);

    // Works as a countdown: two calls are answered with 0 and the third one runs.
    Altera([](simecf::Estado& e) { e.ocupado = 2; });
    EXPECT_EQ(Chama("Bematech_FI_LeituraX"), 0);
    EXPECT_EQ(Chama("Bematech_FI_LeituraX"), 0);
    EXPECT_EQ(Estado().gnf, 0);
    EXPECT_EQ(Chama("Bematech_FI_LeituraX"), 1);

    Falha(QStringLiteral("Bematech_FI_NumeroCupom"), QStringLiteral("naoNumerico"));
    EXPECT_EQ(Consulta("Bematech_FI_NumeroCupom", 6), QStringLiteral("AAAAAB"));
}

// A rule that holds two calls holds each of them once: released, the held call runs and
// answers, and the rule keeps its second hold for the next call.
TEST_F(FalhasTest, RetencaoDeDuasVezesSeguraCadaChamadaUmaVez)
{
    ASSERT_EQ(Chama("Bematech_FI_AbreCupom", ""), 1);
    Falha(QStringLiteral("Bematech_FI_VendeItem"), QStringLiteral("segura"), 0, 2);
    // Two files beside the state file form the handshake: ".segura" appears while a call is held,
    // and creating ".libera" lets it go on.
    const QString segura = caminho + QStringLiteral(".segura");
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        // The held call blocks its thread, so it needs one of its own. A deferred launch would not
        // start until get(), and the wait for the marker would never be met.
        std::future<int> chamada = std::async(std::launch::async, [this] { return VendeUm(*this); });
        ASSERT_TRUE(AguardaCondicao([&] { return QFile::exists(segura); }));
        EXPECT_EQ(Estado().cupom->itens.size(), vez - 1) << "held before it runs";
        // A hold is spent when the call is caught, not when it is released: one is left during the
        // first pass and none during the second.
        EXPECT_EQ(Estado().falhas.size(), 2 - vez) << "one hold spent per call";
        // The file's existence is the signal, so it is created empty. Both passes use the same two
        // names, so the second one depends on the first having cleared them.
        QFile libera(caminho + QStringLiteral(".libera"));
        ASSERT_TRUE(libera.open(QIODevice::WriteOnly));
        libera.close();
        EXPECT_EQ(chamada.get(), 1);
        EXPECT_EQ(Estado().cupom->itens.size(), vez);
    }
    EXPECT_EQ(VendeUm(*this), 1) << "no hold left";
    EXPECT_EQ(Estado().cupom->itens.size(), 3);
}

// The tool that set a hold is the one a tester reaches for to end it: "falhas limpa" frees the
// call already waiting, and "mostra" names it meanwhile.
TEST_F(FalhasTest, FalhasLimpaLiberaAChamadaRetida)
{
    ASSERT_EQ(Chama("Bematech_FI_AbreCupom", ""), 1);
    Falha(QStringLiteral("Bematech_FI_VendeItem"), QStringLiteral("seguraDepois"));
    std::future<int> chamada = std::async(std::launch::async, [this] { return VendeUm(*this); });
    ASSERT_TRUE(AguardaCondicao([&] { return QFile::exists(caminho + QStringLiteral(".segura")); }));
    QString mostrado;
    QTextStream saida(&mostrado), erro(stderr);
    // The control tool runs in this process on the same state file, and has to answer while the
    // sale is still held.
    ASSERT_EQ(simecf::ExecutaControle({QStringLiteral("--estado"), caminho, QStringLiteral("mostra")}, saida, erro), 0);
    saida.flush();
    EXPECT_TRUE(mostrado.contains(QStringLiteral("Retido: Bematech_FI_VendeItem"))) << mostrado.toStdString();
    ASSERT_EQ(
        simecf::ExecutaControle(
            {QStringLiteral("--estado"), caminho, QStringLiteral("falhas"), QStringLiteral("limpa")}, saida, erro),
        0);
    // get() has no time limit, so the bounded wait comes first and reports a call that was never
    // released.
    ASSERT_EQ(chamada.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "still held";
    EXPECT_EQ(chamada.get(), 1);
    EXPECT_EQ(Estado().cupom->itens.size(), 1);
    EXPECT_FALSE(QFile::exists(caminho + QStringLiteral(".segura")));
}

TEST_F(FalhasTest, StatusForcadoEFatal)
{
    Altera([](simecf::Estado& e) { e.forcaStatus = {21, 0, 0}; });
    ASSERT_EQ(Chama("Bematech_FI_LeituraX"), 1);
    EXPECT_EQ(UltimoStatus().ack, 21);
    // A zero leaves that byte to the printer: the ack comes back as the normal 6 while the other
    // two are forced. 194 is 128 + 64 + 2, the bits the paper test below meets one by one.
    Altera([](simecf::Estado& e) { e.forcaStatus = {0, 194, 1}; });
    ASSERT_EQ(Chama("Bematech_FI_LeituraX"), 1) << "o código de retorno não vê o status";
    const Status s = UltimoStatus();
    EXPECT_EQ(s.ack, 6);
    EXPECT_EQ(s.st1, 194);
    EXPECT_EQ(s.st2, 1);
}

TEST_F(FalhasTest, PapelAcabaNoMeioEODocumentoContinuaDepoisDeCarregado)
{
    ASSERT_EQ(Chama("Bematech_FI_AbreCupom", ""), 1);
    // The three lines run out during the second sale, which still completes. The third is refused,
    // with bit 128 for the missing paper next to bit 2 for the open coupon.
    Altera([](simecf::Estado& e) { e.linhasAteFimPapel = 3; });
    EXPECT_EQ(VendeUm(*this), 1);
    EXPECT_EQ(VendeUm(*this), 1) << "o comando que esgota o papel termina";
    EXPECT_EQ(VendeUm(*this), -1);
    Status s = UltimoStatus();
    EXPECT_EQ(s.st1, 128 | 2);
    EXPECT_EQ(s.st2, 1);
    // Reloading resets both the paper state and the line countdown, after which the same coupon
    // goes on.
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("ok"), e.linhasAteFimPapel = -1; });
    EXPECT_EQ(VendeUm(*this), 1);
    ASSERT_EQ(Chama("Bematech_FI_IniciaFechamentoCupom", "D", "$", "0"), 1);
    // Three sales were accepted at 7,00 each, so 21,00 settles the coupon exactly. The one refused
    // without paper must not count.
    ASSERT_EQ(Chama("Bematech_FI_EfetuaFormaPagamento", "Dinheiro", "21,00"), 1);
    ASSERT_EQ(Chama("Bematech_FI_TerminaFechamentoCupom", ""), 1);
    EXPECT_EQ(Estado().ultimoCupom->itens.size(), 3);
    Altera([](simecf::Estado& e) { e.papel = QStringLiteral("pouco"); });
    int ack = 0, st1 = 0, st2 = 0;
    ASSERT_EQ(Chama("Bematech_FI_VerificaEstadoImpressora", &ack, &st1, &st2), 1);
    // An exact comparison: low paper sets 64 alone, as the coupon is closed and bit 2 is gone.
    EXPECT_EQ(st1, 64);
}

TEST_F(FalhasTest, EstadoSobreviveARecargaComCupomAberto)
{
    AbreCupomComItens({{"1000", "100"}});
    // The lambda returns a value, so it can only use EXPECT: a failing ASSERT does a plain return,
    // which wouldn't compile here.
    const QByteArray gravado = [&] {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    const simecf::Estado e = simecf::EstadoDeJson(gravado);
    ASSERT_TRUE(e.cupom.has_value());
    EXPECT_EQ(e.cupom->itens.size(), 1);
    // Compares bytes, so field order and spacing must come out the same on each write, not just
    // the values.
    EXPECT_EQ(simecf::EstadoParaJson(e), gravado) << "ida e volta sem perda";
    EXPECT_EQ(VendeUm(*this), 1) << "uma nova chamada continua o mesmo cupom";
    EXPECT_EQ(Estado().cupom->itens.size(), 2);
}

// conteudo is either the literal file text or one of two markers that the test replaces, since
// those cases are built from the fixture's own state, which doesn't exist yet when the table is
// made.
struct Ilegivel {
    const char* nome;
    QByteArray conteudo;
};

class EstadoIlegivelTest : public Bemafi32Teste, public ::testing::WithParamInterface<Ilegivel> {};

TEST_P(EstadoIlegivelTest, RecusaTudoENaoToca)
{
    QByteArray conteudo = GetParam().conteudo;
    if (conteudo == "SEM_CAMPO")
        conteudo = simecf::EstadoParaJson(Estado()).replace("\"coo\"", "\"coox\"");
    // The replacement matches the text exactly, so it relies on a fresh state with ccf at 0 and
    // one space after the colon. If it matched nothing, the file would remain readable and the
    // refusals below would fail.
    if (conteudo == "TIPO_ERRADO")
        conteudo = simecf::EstadoParaJson(Estado()).replace("\"ccf\": 0", "\"ccf\": \"zero\"");
    {
        // The inner block closes the file, so its content is on disk before the library reads it.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    }
    EXPECT_EQ(Chama("Bematech_FI_AbrePortaSerial"), 0);
    EXPECT_EQ(Chama("Bematech_FI_LeituraX"), 0);
    int codigo = 1;
    Consulta("Bematech_FI_NumeroCupom", 6, &codigo);
    EXPECT_EQ(codigo, 0);
    EXPECT_THROW(Estado(), simecf::ErroEstado);
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An unreadable state must not be repaired or replaced by a new one: after all the refused
    // calls the file holds the same bytes.
    EXPECT_EQ(f.readAll(), conteudo);
}

INSTANTIATE_TEST_SUITE_P(Bemafi32, EstadoIlegivelTest,
                         ::testing::Values(Ilegivel{"Vazio", ""}, Ilegivel{"Truncado", "{\"versao\": 1, \"coo\""},
                                           Ilegivel{"SemCampo", "SEM_CAMPO"}, Ilegivel{"TipoErrado", "TIPO_ERRADO"}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(FalhasTest, DuasLinhasDeExecucaoNaoPerdemAtualizacao)
{
    constexpr int kPorLinha = 15;
    // Each call reads the state, changes it and writes it back. If two calls overlapped, one would
    // overwrite the other's increment and the count would fall short of 30.
    auto suprimentos = [this] {
        for (int i = 0; i < kPorLinha; ++i)
            EXPECT_EQ(Chama("Bematech_FI_Suprimento", "1,00", ""), 1);
    };
    std::thread a(suprimentos), b(suprimentos);
    // Both threads must have ended before the state is read. The 30 entries of 1,00 then add up to
    // 3000 cents.
    a.join();
    b.join();
    const simecf::Estado e = Estado();
    EXPECT_EQ(e.gnf, 2 * kPorLinha);
    EXPECT_EQ(e.dia.suprimentos, 2 * kPorLinha * 100);
}

} // namespace
} // namespace teste_bemafi
