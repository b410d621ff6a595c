// The control tool of the simulated printer: each command changes the state file, bad input
// gets a Portuguese message and a non-zero exit.
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/ControleEcf.h"

#include "harness/Espera.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the control command inside the test process, passing argument lists to ExecutaControle and
// checking the exit code, the captured text and the state read back from the JSON file. A
// parameter table feeds AplicaOuRecusa, where exit code 0 selects a check on the saved state and
// another code a check on the error text. Two more tests cover a state file that cannot be parsed
// and the real executable being killed while it runs. The commands of one test share a file in its
// own temporary folder, so later steps build on earlier ones.
struct Caso {
    const char* nome;
    QStringList argumentos;
    int saida;
    std::function<bool(const simecf::Estado&)> confere; // for the accepted ones
    const char* mensagem;                               // for the refused ones
};

class ControleEcfTest : public ::testing::TestWithParam<Caso> {
public:
    QTemporaryDir pasta;
    // Initialised from pasta, so it must stay declared after it: members are built in declaration
    // order.
    QString caminho = pasta.filePath(QStringLiteral("simecf.json"));

    int Executa(const QStringList& args, QString* erro = nullptr, QString* saida = nullptr)
    {
        QString out, err;
        QTextStream s(&out), e(&err);
        // The path goes in front of every argument list, so the SemComando row, whose list is
        // empty, still reaches the tool as "--estado" plus a path with no command after it.
        const int r = simecf::ExecutaControle(QStringList{QStringLiteral("--estado"), caminho} + args, s, e);
        // QTextStream buffers its output; without the flush the strings copied below could still
        // be empty.
        s.flush(), e.flush();
        if (erro)
            *erro = err;
        if (saida)
            *saida = out;
        return r;
    }
};

TEST_P(ControleEcfTest, AplicaOuRecusa)
{
    const Caso& c = GetParam();
    QString erro;
    EXPECT_EQ(Executa(c.argumentos, &erro), c.saida) << erro.toStdString();
    // Refused rows carry a null confere, and calling an empty std::function throws, so the exit
    // code must choose the branch. A refused row also needs a non-empty mensagem, because
    // contains("") is true for any text.
    if (c.saida == 0)
        EXPECT_TRUE(c.confere(simecf::LeEstado(caminho)));
    else
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.mensagem))) << erro.toStdString();
}

const Caso kCasos[] = {
    {"PapelPouco",
     {"papel", "pouco"},
     0,
     [](const simecf::Estado& e) { return e.papel == QLatin1String("pouco"); },
     ""},
    {"PapelLinhas", {"papel", "linhas", "5"}, 0, [](const simecf::Estado& e) { return e.linhasAteFimPapel == 5; }, ""},
    {"GavetaAberta", {"gaveta", "aberta"}, 0, [](const simecf::Estado& e) { return e.gavetaAberta; }, ""},
    {"Desliga", {"energia", "desliga"}, 0, [](const simecf::Estado& e) { return e.desligada; }, ""},
    {"RelogioFixo",
     {"relogio", "2026-05-01T23:59:00"},
     0,
     [](const simecf::Estado& e) { return e.relogio.fixo == QDateTime(QDate(2026, 5, 1), QTime(23, 59)); },
     ""},
    {"Deslocamento",
     {"relogio", "deslocamento", "-900"},
     0,
     [](const simecf::Estado& e) { return e.relogio.deslocamentoSegundos == -900; },
     ""},
    {"Serie",
     {"serie", "OUTRA"},
     0,
     [](const simecf::Estado& e) { return e.identidade.serie == QLatin1String("OUTRA"); },
     ""},
    {"NumeroDoEcf",
     {"ecf", "2"},
     0,
     [](const simecf::Estado& e) { return e.identidade.numeroEcf == QLatin1String("002"); },
     ""},
    {"Aliquotas",
     {"aliquotas", "1700T,0300S"},
     0,
     [](const simecf::Estado& e) {
         // "1700T,0300S" gives two rates in the order typed: entry 0 keeps the digits "1700" and
         // entry 1, with the S suffix, is marked as ISS.
         return e.aliquotas.size() == 2 && e.aliquotas.at(1).iss
                && e.aliquotas.at(0).percentual == QLatin1String("1700");
     },
     ""},
    {"Formas",
     {"formas", "Dinheiro,Vale"},
     0,
     [](const simecf::Estado& e) { return e.formas.size() == 2 && e.dia.formas.size() == 2; },
     ""},
    {"Falha",
     {"falha", "Bematech_FI_VendeItem", "respostaPerdida", "2"},
     0,
     [](const simecf::Estado& e) {
         // The trailing "2" lands in pular; vezes is not given and comes out as 1.
         return e.falhas.size() == 1 && e.falhas.at(0).pular == 2 && e.falhas.at(0).vezes == 1;
     },
     ""},
    {"Status", {"status", "21", "0", "0"}, 0, [](const simecf::Estado& e) { return e.forcaStatus.ack == 21; }, ""},
    {"SemComando", {}, 1, nullptr, "Uso: ecfsim"},
    {"ComandoDesconhecido", {"voa"}, 1, nullptr, "Comando desconhecido: \"voa\""},
    {"PapelInvalido", {"papel", "rasgado"}, 1, nullptr, "Valor inválido para o papel: rasgado"},
    {"AliquotaInvalida", {"aliquotas", "18T"}, 1, nullptr, "Alíquota inválida: 18T"},
    {"EfeitoInvalido", {"falha", "*", "explode"}, 1, nullptr, "Efeito inválido: explode"},
    {"NumeroInvalido", {"ocupado", "dois"}, 1, nullptr, "Valor inválido para as chamadas ocupadas: dois"},
    {"FaltaValor", {"gaveta"}, 1, nullptr, "Falta informar a gaveta."},
    {"EcfForaDaFaixa", {"ecf", "1000"}, 1, nullptr, "Valor inválido para o número do ECF: 1000 (use 1 a 999)"},
};

// The row's nome becomes part of the test name, so it must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Ecfsim, ControleEcfTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ControleEcfTest, MostraContadoresEEstadoIlegivelSaiComDois)
{
    // With the clock fixed, the date line printed by "mostra" can be compared as exact text.
    ASSERT_EQ(Executa({QStringLiteral("relogio"), QStringLiteral("2026-03-10T10:00:00")}), 0);
    QString saida, erro;
    ASSERT_EQ(Executa({QStringLiteral("mostra")}, &erro, &saida), 0);
    EXPECT_TRUE(saida.contains(QStringLiteral("Relógio: 10/03/2026 10:00:00 (fixo)"))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("COO 0  CCF 0")));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A lone brace is unfinished JSON. Exit code 2 keeps an unreadable state apart from refused
    // arguments, which exit with 1, and a command that changes the state gets it too.
    f.write("{");
    f.close();
    EXPECT_EQ(Executa({QStringLiteral("mostra")}, &erro), 2);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível usar o estado do simulador")));
    EXPECT_EQ(Executa({QStringLiteral("gaveta"), QStringLiteral("aberta")}), 2);
}

TEST_F(ControleEcfTest, ProcessoMortoNoMeioDaGravacaoDeixaEstadoLegivel)
{
    // Kills the tool at whatever point it has reached; the state must be the old or the new one.
    ASSERT_EQ(Executa({QStringLiteral("papel"), QStringLiteral("pouco")}), 0);
    for (int i = 0; i < 20; ++i) {
        QProcess p;
        // A separate process is needed here, since killing an in-process run would end the test
        // itself.
        p.start(QStringLiteral(VORPANE_ECFSIM),
                {QStringLiteral("--estado"), caminho, QStringLiteral("ocupado"), QString::number(i)});
        ASSERT_TRUE(p.waitForStarted(kLimiteEsperaMs));
        p.kill();
        // Waits until the process is gone, so nothing can still be writing when the state is read.
        ASSERT_TRUE(p.waitForFinished(kLimiteEsperaMs));
        const simecf::Estado e = simecf::LeEstado(caminho);
        // The killed command only sets ocupado, so papel shows that the rest of the state survived
        // and was not reset to defaults.
        EXPECT_EQ(e.papel, QStringLiteral("pouco"));
        // In round 5 the previous round left 4 and the killed process may have written 5; 0 is
        // accepted in every round.
        EXPECT_TRUE(e.ocupado == 0 || e.ocupado == i || e.ocupado == i - 1) << e.ocupado;
        // A full run after the kill shows that the file can still be updated, and sets the known
        // old value for the next round.
        ASSERT_EQ(Executa({QStringLiteral("ocupado"), QString::number(i)}), 0);
    }
}

} // namespace
