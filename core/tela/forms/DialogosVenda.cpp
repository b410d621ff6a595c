/*
 * Gathers three dialogs' registration functions behind one call, sparing callers their separate
 * headers.
 */
#include "core/tela/forms/DialogosVenda.h"

#include "core/tela/forms/ImportaComandas.h"
#include "core/tela/forms/ItensNaoBaixados.h"
#include "core/tela/forms/PesqLote.h"

void RegistraDialogosVenda()
{
    RegistraImportaComandas();
    RegistraItensNaoBaixados();
    RegistraPesqLote();
}
