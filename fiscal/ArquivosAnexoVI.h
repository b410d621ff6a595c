#pragma once
// The register file of each fiscal printer (records R01 to R07), one signed file per
// register set. The records are core's; only their writing lives here.
#include <QtCore/QString>
#include <QtCore/QStringList>

class TAnexoVI;
class TColecaoAnexoVI;

namespace fiscal {

// prefix + last 14 characters of the serial + DDMMYYYY of the set's date + ".txt".
QString NomeArquivoAnexoVI(const TAnexoVI& anexo);

// Writes the sets in order, each complete and signed or not at all, then shows which
// files were written. The first failure stops the run and raises ErroArquivoFiscal naming
// the file, the reason and the files already written; without the shop's branch record
// nothing is written.
void GravaArquivos(const TColecaoAnexoVI& colecao);
// The same for a caller that must go on whatever happens (the Z reduction, which still
// records its rows and ends the program): a failure is shown as an error, never raised.
void GravaArquivosMostrandoFalha(const TColecaoAnexoVI& colecao) noexcept;

} // namespace fiscal
