#pragma once
// The TEF dialogs of the functions menu, opened through these seams: the services' forms
// register them, and a menu button whose dialog nobody registered stays disabled.
#include "core/controle/Dialogos.h"

namespace DialogosFechamento {

// TFAdminTEF: a card network's administrative functions.
extern TDialogo<void()> FuncoesAdministrativasTef;
// TFCancTEF: the card payment of a past coupon cancelled at the network.
extern TDialogo<void()> CancelamentoTef;
// TFPagamentosTEF: miscellaneous payments.
extern TDialogo<void()> PagamentosDiversosTef;

} // namespace DialogosFechamento
