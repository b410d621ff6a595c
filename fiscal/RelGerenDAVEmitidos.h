#pragma once
// The issued DAVs of a period as a management report of 40 columns, printed on the ECF.
#include <QtCore/QString>
#include <QtCore/QStringList>

class TColDAVEmitidos;

namespace fiscal {

QStringList LinhasRelatorioDAV(const TColDAVEmitidos& davs);

// False (and "Não existem DAV's neste período.") when the period has none; otherwise
// the report is printed and recorded as a management report.
bool ImprimeRelatorioDAV(const QString& dataInicial, const QString& dataFinal);

} // namespace fiscal
