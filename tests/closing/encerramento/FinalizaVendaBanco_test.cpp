// F12 on a real till database: a printer that refuses the close leaves the closing row
// unfinished and no sale order, and the second F12 records the sale once.
#include "closing/TelaEncerramentoFalsa.h"
#include "data/sql/FinalizaTeste.h"

#include <gtest/gtest.h>

namespace {

using namespace sql::teste;

TEST(FinalizacaoNoBanco, ImpressoraQueRecusaDesfazEOSegundoF12GravaUmaVez)
{
    FinalizaTeste v;
    v.Vende(QStringLiteral("000001"), 2, 50);
    v.env.controle().SetCupomAberto(true);
    v.impressora().cupomAbertoNaImpressora = true;
    v.impressora().Recusa(QStringLiteral("FechaCupom"));
    TelaFalsa tela;
    tela.modelo.valores.totalPagar = 10000;
    tela.modelo.valores.dinheiro = 10000;

    EXPECT_FALSE(TFinalizaVenda(tela).Executa());
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), Colunas({"Flag"})), (Linhas{{"N"}}));
    EXPECT_EQ(v.Conta(QStringLiteral("PedidoC")), 0);
    EXPECT_EQ(v.Conta(QStringLiteral("Movimen")), 0);
    EXPECT_TRUE(v.env.controle().GetCupomAberto());
    EXPECT_EQ(tela.modelo.valores.dinheiro, 10000);

    EXPECT_TRUE(TFinalizaVenda(tela).Executa());
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), Colunas({"Flag", "VlrDinheiro"})), (Linhas{{"S", "100"}}));
    EXPECT_EQ(v.Conta(QStringLiteral("PedidoC")), 1);
    EXPECT_EQ(v.Le(QStringLiteral("Movimen"), Colunas({"ValorMov"})), (Linhas{{"100"}}));
    EXPECT_FALSE(v.env.controle().GetCupomAberto());
}

} // namespace
