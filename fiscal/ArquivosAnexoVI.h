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

// What becomes of a file of the same name already in the folder. The fiscal menu's period
// file takes the same name when the period ends on a Z day, so the menu asks first and the
// signed file stays unless told otherwise. The Z reduction's file takes its day's name: one
// already there (a file the fiscal menu made earlier that day, without the Z) is moved to a
// folder of its own inside the fiscal-files folder, named for the moment, and the operator is
// told where; a file equal to the Z's own is simply the same file again.
enum class ArquivoExistente { Substitui, Pergunta, AfastaAnterior };

// Writes the sets in order, each complete and signed or not at all, then shows which
// files were written. The first failure stops the run and raises ErroArquivoFiscal naming
// the file, the reason and the files already written; without the shop's branch record
// nothing is written. A set whose file is kept at the question is not written. The Z
// reduction's day file comes through here too: a failure raised leaves that file pending
// for a later try (core/controle/RegistroDoDia.h).
void GravaArquivos(const TColecaoAnexoVI& colecao, ArquivoExistente existente = ArquivoExistente::Substitui);

} // namespace fiscal
