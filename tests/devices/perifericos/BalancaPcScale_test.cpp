// The PCSCALE scale over libPCSCALE.so and the simulated scale.
#include "PerifericoTeste.h"

#include "devices/perifericos/classPcscale.h"

namespace {

// Puts the PCSCALE scale's weight reading through success, no-weight statuses and library
// failures, judging it by the weight returned and by the library calls left in the log. The
// fixture hands the scale the context's pause function, so the waits land in ctx.pausas. A test
// first writes the simulated scale's state, and a fault if it needs one, then calls LePeso and
// compares the log.
class BalancaPcScale : public teste_periferico::PerifericoTeste {
protected:
    BalancaPcScale() : PerifericoTeste(IniBuilder::Default(), {QStringLiteral(VORPANE_PCSCALE)})
    {
        balanca.DefineDormidor(ctx.Dormidor());
    }
    // Sets 1234 grams before f runs, so a test states only what differs and f can still overwrite
    // the weight.
    void Balanca(const std::function<void(simecf::BalancaSimulada&)>& f) const
    {
        Altera([&](simecf::Estado& e) {
            e.balanca.gramas = 1234;
            f(e.balanca);
        });
    }

    TBalancaPcScale balanca;
};

} // namespace

TEST_F(BalancaPcScale, TheNameChoosesTheReading)
{
    struct Caso {
        QString nome;
        // The same 1234 grams read as 1.234 or 1234.0 depending on the name, even where two names
        // ask for the same information.
        double peso;
        int informacao;
    } casos[] = {
        {QStringLiteral("TOLEDO 9094CS"), 1.234, 3},
        {QStringLiteral("FILIZOLA BPBP"), 1.234, 1},
        {QStringLiteral("URANO POP2 MF"), 1234.0, 1},
        {QStringLiteral("OUTRA MARCA XX"), 0.0, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        Balanca([&](simecf::BalancaSimulada& b) { b.nome = c.nome; });
        // The log grows through the whole test, so this count separates one reading's calls from
        // those of the names before it.
        const qsizetype antes = Chamadas(QStringLiteral("ObtemInformacao")).size();
        EXPECT_DOUBLE_EQ(balanca.LePeso(), c.peso);
        const QStringList informacoes = Chamadas(QStringLiteral("ObtemInformacao")).mid(antes);
        EXPECT_EQ(informacoes.value(0), QStringLiteral("0|0=1")) << "the status first";
        EXPECT_EQ(informacoes.size(), c.informacao < 0 ? 1 : 2);
        if (c.informacao >= 0) {
            EXPECT_TRUE(informacoes.value(1).startsWith(QStringLiteral("0|%1=").arg(c.informacao)));
        }
        EXPECT_EQ(Sequencia().last(), QStringLiteral("FinalizaLeitura"));
    }
    EXPECT_EQ(ctx.pausas, QList<int>(4, 1000)) << "one settling second a reading";
}

TEST_F(BalancaPcScale, NoWeightStatesStillFinishTheReading)
{
    // With these statuses the reading goes straight from the status to the finish, without asking
    // for the parameters or the name.
    for (const int status : {0, 3, 4}) {
        SCOPED_TRACE(status);
        Balanca([&](simecf::BalancaSimulada& b) { b.status = status; });
        const qsizetype antes = Sequencia().size();
        EXPECT_EQ(balanca.LePeso(), 0.0);
        EXPECT_EQ(Sequencia().mid(antes),
                  (QStringList{QStringLiteral("InicializaLeitura"), QStringLiteral("ObtemInformacao"),
                               QStringLiteral("FinalizaLeitura")}));
    }
}

TEST_F(BalancaPcScale, FailedParametersGiveNoWeightAndNoNameRead)
{
    // The empty function still leaves 1234 grams on the scale, so the zero below comes from the
    // failure and not from an empty scale.
    Balanca([](simecf::BalancaSimulada&) {});
    Falha(QStringLiteral("ObtemParametrosBalanca"), QStringLiteral("recusa"));
    EXPECT_EQ(balanca.LePeso(), 0.0);
    EXPECT_FALSE(Sequencia().contains(QStringLiteral("ObtemNomeBalanca")));
    EXPECT_EQ(Sequencia().last(), QStringLiteral("FinalizaLeitura"));
}

TEST_F(BalancaPcScale, StartRefusedCallsNothingElseFailedFinishShowsTheLibraryError)
{
    Balanca([](simecf::BalancaSimulada&) {});
    Falha(QStringLiteral("InicializaLeitura"), QStringLiteral("recusa"));
    EXPECT_EQ(balanca.LePeso(), 0.0);
    EXPECT_EQ(Sequencia(), QStringList{QStringLiteral("InicializaLeitura")});
    EXPECT_TRUE(ctx.pausas.isEmpty());

    // The refused start was set for one call, so this second reading starts normally and meets
    // only the refused finish.
    Falha(QStringLiteral("FinalizaLeitura"), QStringLiteral("recusa"));
    EXPECT_DOUBLE_EQ(balanca.LePeso(), 1.234) << "the weight read stands";
    EXPECT_EQ(Sequencia().mid(Sequencia().size() - 2),
              (QStringList{QStringLiteral("FinalizaLeitura"), QStringLiteral("ExibeMsgErro")}));
}
