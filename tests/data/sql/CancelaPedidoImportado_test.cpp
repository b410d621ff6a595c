// A coupon that imported an order under the stock priority, cancelled: the finalisation
// replaced the order's documents and movements by the coupon's, so the cancellation
// cannot bring them back; it takes the coupon's own away and leaves the order marked.
#include "FinalizaTeste.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::Colunas;
using sql::teste::FinalizaTeste;
using sql::teste::Linhas;

TEST(CancelaPedidoImportado, SobPrioridadeDoEstoqueOEstoqueVoltaEOPedidoFicaMarcado)
{
    FinalizaTeste v;
    v.params().ParamEcf.PrioridadeEstoqueECF = QStringLiteral("S");
    v.params().ParamEcf.TipoOperPedOriginal = QStringLiteral("510");
    v.Produto(QStringLiteral("000001"), 10, 8);
    v.Vende(QStringLiteral("000001"), 3, 10);
    v.enc().SetVlrDinheiro(30);
    v.SemeiaPedidoImportado();
    v.enc().GetTipoOperacao()->SetAtualEst(QStringLiteral("S"));
    ASSERT_TRUE(v.Finaliza());
    ASSERT_DOUBLE_EQ(v.Estoque(QStringLiteral("000001")), 5);
    v.dm().IniciaTransacao(1);
    v.dm().CancelaCupomBanco();
    v.dm().ConfirmaTransacao(1);

    EXPECT_DOUBLE_EQ(v.Estoque(QStringLiteral("000001")), 8) << "the coupon's movement reversed";
    EXPECT_EQ(v.Le(QStringLiteral("MvGeral"), Colunas({"TipoMov", "Documento", "Quantidade"})), (Linhas{}));
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), Colunas({"Cancelado"})), (Linhas{{"S"}}));
    EXPECT_EQ(v.Le(QStringLiteral("PedidoC"),
                   Colunas({"TipoPedido", "CodPedido", "NumCupom", "StatusPedido", "CodOper", "Faturado", "Maquina"})),
              (Linhas{{"55", "00000088", "000042", "04", "510", "N", "001"}}))
        << "the sale order goes; the order keeps the finalisation's stamps and the cancellation's status";
    for (const char* tabela :
         {"PedidoI", "DocuRec", "Movirec", "PreTerc", "EnceFat", "ConvEnceFat", "ParcPedC", "LoteMovBaixa", "Movimen"})
        EXPECT_EQ(v.Conta(QLatin1String(tabela)), 0) << tabela;
    EXPECT_EQ(v.Le(QStringLiteral("Financiamento"), Colunas({"CodVenda", "TipoVenda"})), (Linhas{{"00000088", "56"}}))
        << "another sale's financing with the order's code stays";
}

} // namespace
