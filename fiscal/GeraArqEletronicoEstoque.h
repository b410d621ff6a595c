#pragma once
// The stock position of every active product (ArqEstoque.txt).
#include "fiscal/CabecalhoEletronico.h"

namespace fiscal {

// Deletes the earlier file, writes the new one (E1 and E9 alone when no product is
// active) and shows where it went. The printer's movement date is read once, for every line.
void GeraArquivoEstoque(const QString& inscMunicipal, const Avanco& avanco);

} // namespace fiscal
