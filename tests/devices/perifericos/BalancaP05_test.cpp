// The Toledo P05 scale over libP05.so and the simulated scale.
#include "PerifericoTeste.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "devices/kit/FuncoesBiblioteca.h"
#include "devices/perifericos/ClassP05.h"

namespace {

class BalancaP05 : public teste_periferico::PerifericoTeste {
protected:
    BalancaP05() : PerifericoTeste(IniBuilder::Default(), {QStringLiteral(VORPANE_P05)}) {}
    void SetUp() override
    {
        // The base set-up runs first; the port and speed set after it are the "2|9600" that the
        // opening call is expected to receive.
        PerifericoTeste::SetUp();
        ctx.params().Balanca.PORTABALANCA = 2;
        ctx.params().Balanca.VELOCCOMUNICACAO = 9600;
    }
    void Balanca(const std::function<void(simecf::BalancaSimulada&)>& f) const
    {
        // Gives a test only the scale's part of the simulated state to change.
        Altera([&](simecf::Estado& e) { f(e.balanca); });
    }
};

} // namespace

TEST_F(BalancaP05, WeightOrTheScaleStateForTheSaleScreen)
{
    struct Caso {
        const char* nome;
        // The scale holds grams and LePeso answers in kilograms: 1234 becomes 1.234.
        qint64 gramas;
        // A state letter makes the weight 0.0 even with grams on the scale and is passed on as the
        // status. An unreadable or absent reply also gives 0.0 but leaves the status empty.
        QString estado;
        QString falha;
        double peso;
        QString status;
    } casos[] = {
        {"peso", 1234, {}, {}, 1.234, {}},
        {"vazia", 0, {}, {}, 0.0, {}},
        {"instável", 1234, QStringLiteral("I"), {}, 0.0, QStringLiteral("I")},
        {"negativo", 0, QStringLiteral("N"), {}, 0.0, QStringLiteral("N")},
        {"acima", 0, QStringLiteral("S"), {}, 0.0, QStringLiteral("S")},
        {"resposta ilegível", 1234, {}, QStringLiteral("naoNumerico"), 0.0, {}},
        {"sem resposta", 1234, {}, QStringLiteral("semResposta"), 0.0, {}},
    };
    // Shared by all the cases, which is what lets the test prove that the port is opened once and
    // kept.
    TBalancaP05 balanca;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cleared so that a letter left by an earlier case cannot pass for this one's.
        ControlePDV()->SetStatusBalanca(QString());
        Balanca([&](simecf::BalancaSimulada& b) {
            b.gramas = c.gramas;
            b.estado = c.estado;
        });
        if (!c.falha.isEmpty())
            Falha(QStringLiteral("PegaPeso"), c.falha);
        EXPECT_DOUBLE_EQ(balanca.LePeso(), c.peso);
        EXPECT_EQ(ControlePDV()->GetStatusBalanca(), c.status);
    }
    // A recorded call is its arguments joined by bars, then "=" and the library's answer.
    EXPECT_EQ(Chamadas(QStringLiteral("AbrePorta")), QStringList{QStringLiteral("2|9600|0|2=1")}) << "opened once";
    EXPECT_EQ(Chamadas(QStringLiteral("PegaPeso")).value(0), QStringLiteral("0||C:\\=1"));
}

TEST_F(BalancaP05, RefusedPortIsTriedAgainAtTheNextReading)
{
    Balanca([](simecf::BalancaSimulada& b) { b.gramas = 500; });
    Falha(QStringLiteral("AbrePorta"), QStringLiteral("recusa"));
    TBalancaP05 balanca;
    // Expected once for two readings: the first is refused and warns, the second opens the port
    // and reads 500 g as 0.5.
    ctx.mensagens.Expect(QStringLiteral("Não foi possivel conectar-se à balanca!"), mtAlerta);
    EXPECT_EQ(balanca.LePeso(), 0.0);
    // With the port refused, the library must not be asked for a weight.
    EXPECT_FALSE(Sequencia().contains(QStringLiteral("PegaPeso")));
    EXPECT_DOUBLE_EQ(balanca.LePeso(), 0.5);
    EXPECT_EQ(Chamadas(QStringLiteral("AbrePorta")),
              (QStringList{QStringLiteral("2|9600|0|2=-2"), QStringLiteral("2|9600|0|2=1")}));
}

TEST_F(BalancaP05, PortClosedWhenTheScaleIsFreed)
{
    {
        // The inner block ends the scale's life before the checks, since its destructor closes the
        // port.
        TBalancaP05 balanca;
        balanca.LePeso();
        EXPECT_TRUE(Estado().balanca.portaAberta);
    }
    EXPECT_FALSE(Estado().balanca.portaAberta);
    EXPECT_EQ(Chamadas(QStringLiteral("FechaPorta")), QStringList{QStringLiteral("=1")});
    {
        // The port is opened by the first reading, not by the constructor, so this scale has
        // nothing to close and the count stays at 1.
        TBalancaP05 nuncaLida;
    }
    EXPECT_EQ(Sequencia().count(QStringLiteral("FechaPorta")), 1) << "a port never opened is not closed";
}

TEST(BalancaP05SemBiblioteca, RaisesTheLoadingText)
{
    DriverContext ctx;
    TBalancaP05 balanca;
    try {
        // The library is loaded here and not when the scale is built, so the constructor can stay
        // outside the try block.
        balanca.LePeso();
        ADD_FAILURE() << "weighed without the library";
    } catch (const ErroCarregaDll& e) {
        EXPECT_EQ(
            e.Texto(),
            QStringLiteral("Não foi possível carregar a biblioteca P05.DLL!\rO ECF pode não funcionar corretamente."));
    }
}
