#pragma once
// The stock file's products read from the till database in one statement.
#include "core/interfaces/ItensEstoque.h"

namespace sql {

// A LeitorItensEstoque: empty when the module has no local connection.
std::optional<TItensEstoque> LeItensEstoque(TDmPdvFisc& dm);

} // namespace sql
