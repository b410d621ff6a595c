// A whole sale on the demo database: three items through the item road, paid with cash
// and a card, finalised and committed.
#include "FinalizaTeste.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::Colunas;
using sql::teste::FinalizaTeste;
using sql::teste::Linhas;

TEST(FinalizaDemo, TresItensEmDinheiroECartaoFechamOCupomEOPedidoConfereComOsItens)
{
    FinalizaTeste v(TestDatabase::Dados::Demo);
    v.enc().SetTipoOperacao(v.dm().BuscaTipoOperacao(QStringLiteral("001")));
    ASSERT_NE(v.enc().GetTipoOperacao(), nullptr);
    v.Vende(QStringLiteral("000001"), 2, 25.9);
    v.Vende(QStringLiteral("000002"), 1, 8.49, 0.49);
    v.Vende(QStringLiteral("000003"), 3, 7.2);
    v.enc().SetVlrDinheiro(39.8);
    TCartao& cartao = v.Cartao("0001", 41.6, "1234");
    cartao.SetContaCaixa(QStringLiteral("1010002"));
    ASSERT_TRUE(v.Finaliza());

    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), Colunas({"Cupom", "Flag", "VlrDinheiro", "VlrCartao", "VlrTroco"})),
              (Linhas{{"000042", "S", "39,8", "41,6", "0"}}));
    // The demo data's history orders of a customer are not this sale's.
    const auto daVenda = [](auto linhas) {
        std::erase_if(linhas, [](const auto& linha) { return linha.at(0) != "01000042"; });
        return linhas;
    };
    EXPECT_EQ(daVenda(v.Le(QStringLiteral("PedidoI"), Colunas({"CodPedido", "CodProd", "Quantidade", "PrecoUnit"}))),
              (Linhas{{"01000042", "000001", "2", "25,9"},
                      {"01000042", "000002", "1", "8"},
                      {"01000042", "000003", "3", "7,2"}}));
    EXPECT_EQ(daVenda(v.Le(QStringLiteral("PedidoC"), Colunas({"CodPedido", "CodOper", "TotalPedido"}))),
              (Linhas{{"01000042", "001", "81,4"}}));
    EXPECT_EQ(v.Le(QStringLiteral("EnceFat"), Colunas({"VlrDinheiro", "VlrCartao", "VlrTroco", "Convenio"})),
              (Linhas{{"39,8", "41,6", "0", "0001"}}));
    // The demo data's open documents of a customer are not this sale's: only the card's is.
    auto documentos = v.Le(QStringLiteral("DocuRec"), Colunas({"CodDocto", "ValorDocto", "Situacao", "TipoVinculo"}));
    std::erase_if(documentos, [](const auto& linha) { return linha.at(3) != "S"; });
    EXPECT_EQ(documentos, (Linhas{{"NSU1-A", "41,6", "1", "S"}}));
    EXPECT_EQ(v.Le(QStringLiteral("Movimen"), Colunas({"ContaCx", "ValorMov"})), (Linhas{{"1.01", "39,8"}}));
    EXPECT_EQ(v.Le(QStringLiteral("EncCartao"), Colunas({"Identificacao", "Valor"})), (Linhas{{"1234", "41,6"}}));
    EXPECT_DOUBLE_EQ(v.Estoque(QStringLiteral("000003")), 97);
}

} // namespace
