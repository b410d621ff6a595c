#pragma once
// The functions menu's TEF functions that open no dialog of their own: a phone recharge and
// the cancellation of a TEF cheque consultation. Each prints the client's receipt and
// confirms it, or, when the printer fails and the operator gives up, undoes it.
namespace FuncoesEcf {

bool RecargaCelular();
bool CancelaChequeTef();

} // namespace FuncoesEcf
