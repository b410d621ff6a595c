#pragma once
// The stock position of every active product (ArqEstoque.txt).
#include "core/interfaces/ItensEstoque.h"
#include "fiscal/CabecalhoEletronico.h"

namespace fiscal {

// Deletes the earlier file, writes the new one (E1 and E9 alone when no product is
// active) and shows where it went. The printer's movement date is read once, for every line.
void GeraArquivoEstoque(const QString& inscMunicipal, const Avanco& avanco);

// The SQL back end lives where this folder cannot see it: the start-up registers its reader.
// Without one, or where it cannot read the module, the products come from
// BuscaProdutosAtivos(2) and their stock from ConsultaEstoques.
void RegistraLeitorEstoque(LeitorItensEstoque leitor);

} // namespace fiscal
