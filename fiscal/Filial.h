#pragma once
// The shop's branch record, which every fiscal file identifies itself with.
#include <memory>

class TFilial;

namespace fiscal {

// The branch record from the database; without one, raises ErroArquivoFiscal
// "Filial não cadastrada. O arquivo não foi gerado." (a file without the shop's CNPJ
// would be worthless to the tax authority).
std::unique_ptr<TFilial> ExigeFilial();

} // namespace fiscal
