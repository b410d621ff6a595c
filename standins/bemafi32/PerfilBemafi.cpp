/*
 * Supplies the default maker profile and picks the COO to report, adding one only for a printer
 * that counts ahead.
 */
#include "standins/bemafi32/PerfilBemafi.h"

namespace bemafi {

#ifndef BEMAFI_PERFIL_PROPRIO

const Perfil& PerfilAtual()
{
    static const Perfil perfil;
    return perfil;
}

#endif

int CooRespondido(const simecf::Estado& e)
{
    const bool aberto = e.cupom.has_value() || !e.docAberto.isEmpty();
    return PerfilAtual().cooDoProximoDocumento && !aberto ? e.coo + 1 : e.coo;
}

} // namespace bemafi
