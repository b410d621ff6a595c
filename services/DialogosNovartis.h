#pragma once
// The benefit-card dialogs the TrnCentre client opens in the middle of an operation: the
// services' forms register the real ones, tests register scripted answers. An opening
// nobody registered answers as if the operator had cancelled.
#include "core/controle/Dialogos.h"

#include <optional>

class TCamposAdicionais;
class TCartaoNovartisTrnCentre;

// What the operator and card dialog confirmed.
struct TDadosCartaoNovartis {
    QString Operadora;       // the operator's code
    QString Cartao;          // the card number or track as given
    QString DadosAdicionais; // the answer to the operator's holder descriptor
};

namespace DialogosNovartis {

// TFOperadoraNovartis: the operator (from the client's table), the card (typed or read
// through the client's card reader) and the holder's additional data; none when cancelled.
extern TDialogo<std::optional<TDadosCartaoNovartis>(TCartaoNovartisTrnCentre&)> SolicitaDadosCartao;
// TFDadosComplementaresNovartis: the answer to a descriptor (TCamposAdicionais::MontaResposta),
// empty when cancelled.
extern TDialogo<QString(const TCamposAdicionais&)> SolicitaDadosComplementares;

} // namespace DialogosNovartis
