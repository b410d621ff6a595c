#pragma once
// The tables of goods (TabMerc.txt) and of services (TabServ.txt) of the active products.
#include "fiscal/CabecalhoEletronico.h"

namespace fiscal {

enum class Tabela { Servicos = 0, Mercadorias = 1 };

// Deletes the earlier file first, so a run without such products leaves none behind;
// then writes the table (messages shown: none found, or the file written). True when a
// file was written.
bool GeraTabelaProdutos(Tabela tabela, const QString& inscMunicipal, const Avanco& avanco);

} // namespace fiscal
