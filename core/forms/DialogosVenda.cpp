/*
 * Gathers the registration of three sale dialogs behind one call, RegistraDialogosVenda.
 */
#include "core/forms/DialogosVenda.h"

#include "core/forms/ImportaComandas.h"
#include "core/forms/ItensNaoBaixados.h"
#include "core/forms/PesqLote.h"

void RegistraDialogosVenda()
{
    RegistraImportaComandas();
    RegistraItensNaoBaixados();
    RegistraPesqLote();
}
