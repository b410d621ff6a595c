#pragma once
// The printer's register file of one movement day (records R01 to R07), which the Z
// reduction leaves for its day. A file that could not be written (a full disk, a database
// that failed) is not lost: it is noted as pending in VorpaneECF.Ini, the operator may try
// again at once, and every start makes it again, telling the operator, until it is made.
#include <QtCore/QDate>

#include <functional>

class TColecaoAnexoVI;

// The writer, installed by the factories (the fiscal files live above the core): it writes
// and signs the files, shows which were made, and raises, naming the file and the cause,
// when one could not be written. Until one is installed nothing is written (only logged).
using GravaArquivosAnexoVI = std::function<void(TColecaoAnexoVI& registro)>;
GravaArquivosAnexoVI DefineGravacaoAnexoVI(GravaArquivosAnexoVI gravacao);

// The file of the printer `maquina` (characters 2 to 4 of its ECF number) for `movimento`.
// A failure is shown with the offer to try again; once the operator declines, the file stays
// pending for the next start.
enum class TRegistroDoDia {
    Gerado,     // the file was written
    SemArquivo, // nothing to write it from (the table files keep no register), nothing waits
    Pendente,   // not written: it stays pending for the next start
};
TRegistroDoDia GeraRegistroDoDia(const QDate& movimento, int maquina);

// At start-up: each pending file made again, and the operator told of each one made.
void GeraRegistrosPendentes();
