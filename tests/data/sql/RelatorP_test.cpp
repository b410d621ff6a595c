// The text reports' print settings in the till's database: a new key inserted with report
// number "0", the same key changed in place, and a write inside the caller's transaction
// kept or undone with it.
#include "data/sql/uDmFireBird.h"

#include "CadastroTeste.h"

#include <gtest/gtest.h>

namespace {

const QStringList kColunas{"SISTEMA", "OPCAOMENU", "NUMERORELATORIO", "CONFIGLOCAL", "TAMFONTEWIN", "ZOOM"};

using Linhas = sql::teste::Linhas;

} // namespace

TEST(DmRelatorP, InsereAlteraEAcompanhaATransacaoDoChamador)
{
    sql::teste::CadastroTeste m;
    m.dm.GravaConfiguracaoRelatorio(QStringLiteral("VORPANE"), QStringLiteral("MOVIMENTACAO"),
                                    QStringLiteral("CAIXA01"), 9, 150);
    m.dm.GravaConfiguracaoRelatorio(QStringLiteral("VORPANE"), QStringLiteral("MOVIMENTACAO"),
                                    QStringLiteral("CAIXA01"), 7, 80);
    m.dm.GravaConfiguracaoRelatorio(QStringLiteral("VORPANE"), QStringLiteral("MOVIMENTACAO"),
                                    QStringLiteral("CAIXA02"), 0, 100);
    EXPECT_EQ(m.banco.Le(QStringLiteral("RELATORP"), kColunas),
              (Linhas{{"VORPANE", "MOVIMENTACAO", "0", "CAIXA01", "7", "80"},
                      {"VORPANE", "MOVIMENTACAO", "0", "CAIXA02", "0", "100"}}));

    m.dm.IniciaTransacao(1);
    m.dm.GravaConfiguracaoRelatorio(QStringLiteral("VORPANE"), QStringLiteral("MOVIMENTACAO"),
                                    QStringLiteral("CAIXA01"), 12, 200);
    EXPECT_TRUE(m.dm.TransacaoAtiva()) << "the caller's transaction is left to the caller";
    m.dm.DesfazTransacao(1);
    EXPECT_EQ(m.banco.Le(QStringLiteral("RELATORP"), {"CONFIGLOCAL", "TAMFONTEWIN", "ZOOM"}),
              (Linhas{{"CAIXA01", "7", "80"}, {"CAIXA02", "0", "100"}}));
}
