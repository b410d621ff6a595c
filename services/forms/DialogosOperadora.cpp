/*
 * Gathers the three operator and donation registrations into one call for the program's start.
 */
#include "services/forms/DialogosOperadora.h"

#include "services/forms/Doacoes.h"
#include "services/forms/ServicosTim.h"
#include "services/forms/SubsidioCel.h"

void RegistraDialogosOperadora()
{
    RegistraSubsidioCel();
    RegistraServicosTim();
    RegistraDoacoes();
}
