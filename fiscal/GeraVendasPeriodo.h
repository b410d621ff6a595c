#pragma once
// What the sales-of-the-period dialog does behind its two buttons: the Convênio file of a
// month, driven through its writer, and the Ato Cotepe file of a period of days. Both end
// in the fiscal-files folder signed, under the report number and the moment of generation;
// a failed run leaves no file and answers why.
#include "core/interfaces/GeradorConvenio.h"
#include "fiscal/AtoCotepe0908.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TDmPdvFisc;

namespace fiscal {

// The Convênio generator lives with the SQL back end, which this folder cannot see: the
// start-up registers how to make one over the data module.
using FabricaGeradorConvenio = std::function<std::unique_ptr<convenio::TGeradorConvenio>(TDmPdvFisc&)>;
void RegistraGeradorConvenio(FabricaGeradorConvenio fabrica);
// Null when nothing is registered or the back end has no generator.
std::unique_ptr<convenio::TGeradorConvenio> CriaGeradorConvenio(TDmPdvFisc& dm);

// `pasta` (ending in "/") + LAUDO + "ddmmyyyy" + "hhmmss" + ".txt".
QString NomeLaudo(const QString& pasta, const QString& laudo, const QDateTime& agora);

struct ResultadoVendasPeriodo {
    bool gerado = false;
    QString arquivo;    // the final name, when generated
    QString motivo;     // why not, when not
    QStringList avisos; // the Convênio generator's warnings
};

// The first and last day of a month; invalid dates for a month or year out of range.
QDate PrimeiroDiaMes(int mes, int ano);
QDate UltimoDiaMes(int mes, int ano);

// Writes pasta + "ArqConv5795.TXT" for the month, then signs it and gives it the report
// name. Nothing is signed or renamed when the writer fails.
ResultadoVendasPeriodo GeraConvenioMes(int mes, int ano, convenio::TProgressoConvenio& progresso,
                                       std::unique_ptr<convenio::TGeradorConvenio> gerador, const QString& pasta,
                                       const QString& laudo, const QDateTime& agora);

// Builds the file with `gerador` and saves it signed straight under the report name.
ResultadoVendasPeriodo GeraAtoCotepeArquivo(TAtoCotepe0908& gerador, const PeriodoAtoCotepe& periodo,
                                            const QString& pasta, const QString& laudo, const QDateTime& agora);

// One warning message of the first 20 warnings and the count of the rest.
QString ResumoAvisos(const QStringList& avisos);

} // namespace fiscal
