#include "core/registros/classAbastecimento.h"
#include "core/registros/classBico.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TAbastecimento> Abastecimento(const QString& bico)
{
    auto a = std::make_unique<TAbastecimento>();
    a->SetCodBico(bico);
    return a;
}

TEST(RegistroAbastecimento, ConstrutoresZeramTudo)
{
    const TAbastecimento a;
    EXPECT_EQ(a.GetCodBico(), "");
    EXPECT_EQ(a.GetLitros(), 0);
    EXPECT_EQ(a.GetID(), 0);
    EXPECT_FALSE(a.GetData().isValid());
    const TBico b;
    EXPECT_EQ(b.GetCodBico(), "");
    EXPECT_EQ(b.GetPrecoVenda(), 0);
}

// A selection refers to fuellings another list owns: emptying it frees nothing, and each
// fuelling is freed once, by its owner (AddressSanitizer checks both in the memory run).
TEST(RegistroAbastecimento, SelecaoEsvaziadaSemLiberarOQueOutraListaPossui)
{
    TColAbastecimento pendentes;
    pendentes.Add(Abastecimento("01-01"));
    pendentes.Add(Abastecimento("01-02"));
    {
        TColAbastecimento selecionados(TColAbastecimento::Posse::Selecao);
        selecionados.Seleciona(pendentes.GetItem(1));
        EXPECT_EQ(selecionados.GetItem(0)->GetCodBico(), "01-02");
        selecionados.LimpaSemLiberar();
        EXPECT_EQ(selecionados.Count(), 0);
        selecionados.Seleciona(pendentes.GetItem(0));
    }
    EXPECT_EQ(pendentes.GetItem(1)->GetCodBico(), "01-02");
    EXPECT_THROW(pendentes.Seleciona(pendentes.GetItem(0)), std::logic_error);
    TColAbastecimento selecao(TColAbastecimento::Posse::Selecao);
    EXPECT_THROW(selecao.Add(Abastecimento("02-01")), std::logic_error);

    pendentes.LimpaSemLiberar();
    EXPECT_EQ(pendentes.Count(), 0);
}

TEST(RegistroAbastecimento, ListaDeBicosPossuiOsBicos)
{
    TColBicos bicos;
    auto b = std::make_unique<TBico>();
    b->SetCodBico("01-01");
    EXPECT_EQ(bicos.Add(std::move(b)), 0);
    EXPECT_EQ(bicos.GetItem(0)->GetCodBico(), "01-01");
    EXPECT_EQ(bicos.Count(), 1);
}

} // namespace
