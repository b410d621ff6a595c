/*
 * Checks how a Firebird database path is split into server host and port, over a table of path
 * forms.
 */
#include "data/firebird/EnderecoServidor.h"

#include <gtest/gtest.h>

namespace {

TEST(EnderecoServidor, HostEPortaDeCadaFormaDeCaminho)
{
    struct Caso {
        const char* nome;
        const char* caminho;
        const char* host;
        int porta;
    };
    // A port that is left out, or given as gds_db, comes out as 3050, and a local path has an
    // empty host. The brackets of an IPv6 address are dropped: [::1]/3052 gives ::1 and 3052. A
    // single letter before the colon is a drive.
    const Caso casos[] = {
        {"host", "servidor:/dados/loja.fdb", "servidor", 3050},
        {"host e porta", "10.1.1.5/3051:/dados/loja.fdb", "10.1.1.5", 3051},
        {"porta por servico", "servidor/gds_db:c:\\dados\\loja.fdb", "servidor", 3050},
        {"ipv6", "[::1]/3052:/dados/loja.fdb", "::1", 3052},
        {"url", "inet://servidor/loja", "servidor", 3050},
        {"url com porta", "INET4://servidor:3053/dados/loja.fdb", "servidor", 3053},
        {"url ipv6", "inet6://[fe80::1]:3054/loja", "fe80::1", 3054},
        {"drive nao e host", "C:\\dados\\loja.fdb", "", 3050},
        {"caminho local", "/dados/loja.fdb", "", 3050},
    };
    for (const Caso& c : casos) {
        const sql::EnderecoServidor e = sql::EnderecoDoCaminho(QString::fromLatin1(c.caminho));
        EXPECT_EQ(e.host, QString::fromLatin1(c.host)) << c.nome;
        EXPECT_EQ(e.porta, c.porta) << c.nome;
    }
}

} // namespace
