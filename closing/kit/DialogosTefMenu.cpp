/*
 * Defines the TEF menu's dialog seams, each built with its form's name.
 */
#include "closing/kit/DialogosTefMenu.h"

namespace DialogosFechamento {

TDialogo<void()> FuncoesAdministrativasTef("TFAdminTEF");
TDialogo<void()> CancelamentoTef("TFCancTEF");
TDialogo<void()> PagamentosDiversosTef("TFPagamentosTEF");

} // namespace DialogosFechamento
