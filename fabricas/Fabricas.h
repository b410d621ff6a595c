#pragma once
// Fills the registries behind the controller's factories with every concrete database
// back end, printer driver and TEF client. This is the only unit that sees them all; the
// program calls it once at start-up, before the factories are used.
#include "core/controle/Fabricas.h"

#include <vector>

void RegistraFabricas();

// The printer table RegistraFabricas registers: [IMPRESSORA] MARCA and MODELO, exactly and
// case-sensitively, in the order tried. Tests walk it to run every family's driver.
std::vector<TLinhaImpressora> TabelaImpressoras();
