/*
 * Clears the authorisation's texts through a list of their addresses.
 */
#include "core/interfaces/ClassFarmaciaPopular.h"

void TFarmaciaPopular::LimpaDados()
{
    for (QString* texto : {&DataReceita, &CpfPaciente, &CrmMedico, &Uf, &NumeroAutorizacao, &NomePaciente})
        texto->clear();
}
