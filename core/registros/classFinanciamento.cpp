/*
 * Works out what a finance company pays for a financed sale from the financed amount, the
 * instalment and the chosen plan. The three amounts read the plan through PlanoEscolhido, so they
 * also work when no plan is set.
 */
#include "core/registros/classFinanciamento.h"

#include "core/registros/ValorMonetario.h"

TFinanciamento::TFinanciamento()
{
    SetPlano(std::make_unique<TPlano>());
    SetPlanos(std::make_unique<TColPlanos>());
}

TFinanciamento::~TFinanciamento() = default;

const TPlano& TFinanciamento::PlanoEscolhido() const
{
    // One shared, read-only blank plan stands in when none is chosen, so callers get a valid
    // reference.
    static const TPlano nenhum;
    return GetPlano() ? *GetPlano() : nenhum;
}

double TFinanciamento::GetValorLiquido() const
{
    const TPlano& plano = PlanoEscolhido();
    return GetValorFinanciado() - plano.GetTac() - plano.GetTacLoja() - plano.GetSeguroFinanciamento();
}

double TFinanciamento::GetValorRetencao() const
{
    return ArredondaDecimais(2, GetValorLiquido() * PlanoEscolhido().GetPercRetencao() / 100.0);
}

double TFinanciamento::CalculaValorReceber() const
{
    const TPlano& plano = PlanoEscolhido();
    // Dividing by a zero coefficient would give infinity, not an error: test for it.
    if (plano.GetCoeficiente() == 0)
        return GetValorLiquido() - GetValorRetencao();
    // The instalment divided by the coefficient gives the gross: 100.00 / 0.1 = 1000.00, less
    // insurance 20.00 and fee 30.00, gives 950.00. Neither the store fee nor the retention is
    // deducted on this path.
    return ArredondaDecimais(4, GetValorMensalidade() / plano.GetCoeficiente()) - plano.GetSeguroFinanciamento()
           - plano.GetTac();
}
