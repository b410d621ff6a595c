#include "platform/Ping.h"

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
