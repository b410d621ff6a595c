/*
 * Defines the two dialog openings of the TrnCentre client, both constructed with the name of the
 * form that answers them.
 */
#include "services/DialogosNovartis.h"

#include "services/OperadorasNovartis.h"

namespace DialogosNovartis {

TDialogo<std::optional<TDadosCartaoNovartis>(TCartaoNovartisTrnCentre&)> SolicitaDadosCartao("TFOperadoraNovartis");
TDialogo<QString(const TCamposAdicionais&)> SolicitaDadosComplementares("TFDadosComplementaresNovartis");

} // namespace DialogosNovartis
