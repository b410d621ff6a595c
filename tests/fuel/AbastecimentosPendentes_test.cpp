// Pending fuellings sold as coupons before a Z: the item each becomes, one coupon per
// fuelling or one for all, and a fuelling leaves the pending list only when its coupon closed.
#include "fuel/AbastecimentosPendentes.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classAbastecimento.h"
#include "core/registros/classProduto.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The opening meter reading is derived from the litres so that the two readings agree: 10 litres
// give 990 to 1000. The product code must be the one the fixture registers in the simulated
// database.
std::unique_ptr<TAbastecimento> Abastecimento(const QString& bico, double litros, double preco, double valor)
{
    auto a = std::make_unique<TAbastecimento>();
    a->SetCodProd(QStringLiteral("GAS"));
    a->SetCodBico(bico);
    a->SetHora(QStringLiteral("09:30"));
    a->SetLitros(litros);
    a->SetPrecoUnitario(preco);
    a->SetValor(valor);
    a->SetEncerranteFinal(1000.0);
    a->SetEncerranteInicial(1000.0 - litros);
    a->SetGrade(QStringLiteral("0001"));
    return a;
}

// Sells the queue at once; the coupon closes unless the test says otherwise.
class VendaTeste : public IVendaFila {
public:
    // One entry per call, so the length of the list is also the number of coupons sold.
    QList<int> itensPorCupom;
    QList<bool> obrigatorios;
    bool fecha = true;
    void VendeFilaEEncerra(bool obrigatorio) override
    {
        // Counted before the queue is cleared, or it would read zero.
        itensPorCupom << ColProdutos()->NumeroItens();
        obrigatorios << obrigatorio;
        ColProdutos()->Limpa();
        // The selling code learns from this state whether the coupon closed, and it decides
        // whether the fuellings are deleted.
        ControlePDV()->SetCupomAberto(!fecha);
    }
};

class AbastecimentosPendentes : public ::testing::Test {
protected:
    AbastecimentosPendentes()
    {
        // The sale looks the product up by code, so GAS has to exist before any fuelling is sold.
        ambiente.banco().produtos[QStringLiteral("GAS")] = [](TProduto& p) { p.SetCodProd(QStringLiteral("GAS")); };
        ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
        // Starts on so that a test can see the sale turn it off.
        ambiente.params().Posto.SALAESPERA_TELAPRINCIPAL = true;
        pendentes.Add(Abastecimento(QStringLiteral("01"), 10, 5, 50));
        pendentes.Add(Abastecimento(QStringLiteral("02"), 4, 5, 20));
        remanescentes.Add(Abastecimento(QStringLiteral("03"), 2.5, 6, 15));
    }
    // Counts the calls made to the simulated database since the fixture was built, so it grows
    // across several sales in one test.
    int Excluidos() const { return ambiente.banco().Chamadas(QStringLiteral("ExcluiAbastecimento")); }

    SaleEnvironment ambiente;
    TColAbastecimento pendentes;
    TColAbastecimento remanescentes;
    VendaTeste venda;
};

TEST_F(AbastecimentosPendentes, LitragemCorrigidaParaCimaQuandoOValorCobradoExige)
{
    // 3 x 3.333 is 9.999, which the pump cuts to 9,99 while 10,00 was charged. One thousandth of a
    // litre more gives 3.001 x 3.333 = 10.002, cut to 10,00.
    const auto a = Abastecimento(QStringLiteral("01"), 3.0, 3.333, 10.0);
    ambiente.params().ParaPosto.CorrigeLitragem = false;
    EXPECT_DOUBLE_EQ(ItemDoAbastecimento(*a, false)->GetQuantidade(), 3.0);
    ambiente.params().ParaPosto.CorrigeLitragem = true;
    const std::unique_ptr<TProduto> item = ItemDoAbastecimento(*a, false);
    EXPECT_DOUBLE_EQ(item->GetQuantidade(), 3.001) << "9,99 charged by the pump against 10,00 paid";
    // The corrected quantity goes to the sale, while the litres the pump measured are kept apart,
    // unchanged.
    EXPECT_DOUBLE_EQ(item->GetLitragemBomba(), 3.0);
    EXPECT_DOUBLE_EQ(item->GetPreco(), 3.333);
    EXPECT_EQ(item->GetCodBico(), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(item->GetEncerranteInicial(), 997.0);

    // With the second argument true the litres are not corrected, even with the setting still on,
    // and the pump's litres and final reading stay at zero.
    const std::unique_ptr<TProduto> volume = ItemDoAbastecimento(*a, true);
    EXPECT_DOUBLE_EQ(volume->GetQuantidade(), 3.0);
    EXPECT_DOUBLE_EQ(volume->GetLitragemBomba(), 0.0);
    EXPECT_DOUBLE_EQ(volume->GetEncerranteFinal(), 0.0);
}

TEST_F(AbastecimentosPendentes, UmCupomPorAbastecimentoOuUmParaTodos)
{
    // With this setting on, each fuelling gets its own coupon: two pending and one remaining make
    // three. Just two deletions follow, as the remaining one is not deleted by this call.
    ambiente.params().ParaPosto.ImpEncMsgPromo = true;
    VendeAbastecimentosPendentes(&pendentes, &remanescentes, venda);
    EXPECT_EQ(venda.itensPorCupom, (QList<int>{1, 1, 1}));
    EXPECT_EQ(venda.obrigatorios, (QList<bool>{true, true, true}));
    EXPECT_EQ(Excluidos(), 2);
    EXPECT_FALSE(ambiente.params().Posto.SALAESPERA_TELAPRINCIPAL);

    // A new recorder starts with empty lists, but the deletions keep adding up: 2 from the first
    // sale and 2 from this one make 4. The pending list still holds its two fuellings after the
    // first sale.
    VendaTeste todos;
    ambiente.params().ParaPosto.ImpEncMsgPromo = false;
    VendeAbastecimentosPendentes(&pendentes, nullptr, todos);
    EXPECT_EQ(todos.itensPorCupom, QList<int>{2});
    EXPECT_EQ(todos.obrigatorios, QList<bool>{true}) << "the single coupon cannot be abandoned either";
    EXPECT_EQ(Excluidos(), 4);
}

TEST_F(AbastecimentosPendentes, CupomQueNaoFechouMantemOsAbastecimentosPendentes)
{
    // Leaves the coupon open after the sale, so no fuelling may be deleted and they can be sold
    // again.
    venda.fecha = false;
    VendeAbastecimentosPendentes(&pendentes, nullptr, venda);
    EXPECT_EQ(Excluidos(), 0);
}

} // namespace
