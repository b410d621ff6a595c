/*
 * Defines three printing entry points with empty bodies, so calling them prints nothing.
 */
#include "closing/Vinculados.h"

void ImprimeDocumentosVinculados(TelaVinculados&)
{
}

void ImprimeCupomFarmaciaPopular()
{
}

void ImprimeRelatoriosGerenciais()
{
}
