#include "platform/Ping.h"

#include "harness/ServidorMudo.h"
#include "platform/Rede.h"

#include <QtCore/QElapsedTimer>
#include <gtest/gtest.h>

using namespace plataforma;

TEST(Ping, AnswersForReachableHostsOnly)
{
    struct Caso {
        const char* nome;
        QString host;
        OpcoesPing opcoes;
        bool esperado;
    } casos[] = {
        {"loopback", QStringLiteral("127.0.0.1"), {}, true},
        {"loopback over TCP", QStringLiteral("127.0.0.1"), {.tentaIcmp = false}, true},
        {"unresolvable name", QStringLiteral("nao-existe.invalid"), {}, false},
        {"empty", QString(), {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Ping(c.host, c.opcoes), c.esperado);
    }
}

// The probe before an attach tells a server that is not there (refused: the attach's own
// error says so) from one that stays silent, within its time, which the system's own
// connection retries would stretch to minutes.
TEST(SondaTcp, ToldApartByHowTheHostAnswers)
{
    sql::teste::ServidorMudo calado(sql::teste::ServidorMudo::Modo::Calado);
    sql::teste::ServidorMudo filaCheia(sql::teste::ServidorMudo::Modo::FilaCheia);
    ASSERT_TRUE(calado.Pronto() && filaCheia.Pronto());
    int fechada = 0;
    {
        sql::teste::ServidorMudo ocupada(sql::teste::ServidorMudo::Modo::Calado);
        fechada = ocupada.Porta();
    }
    constexpr int kTempoMs = 1000;
    const struct {
        const char* nome;
        QString host;
        int porta;
        RespostaTcp esperada;
    } casos[] = {
        {"listening", QStringLiteral("127.0.0.1"), calado.Porta(), RespostaTcp::Aceitou},
        {"nothing listens", QStringLiteral("127.0.0.1"), fechada, RespostaTcp::Recusou},
        {"queue full", QStringLiteral("127.0.0.1"), filaCheia.Porta(), RespostaTcp::SemResposta},
        {"unresolvable name", QStringLiteral("nao-existe.invalid"), 3050, RespostaTcp::NomeDesconhecido},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_EQ(SondaTcp(c.host, c.porta, kTempoMs), c.esperada);
        // The time given and a loaded machine's slack; the system's own wait is two minutes.
        EXPECT_LT(relogio.elapsed(), kTempoMs + 5000);
    }
}
