#pragma once
// The day's management report printed before the Z reduction: totals by group or product
// and, for the drivers that ask for it, the day's tax by rate. The operator may keep a
// copy as a text file.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TColRelGerencAliquota;

// The file the operator chose to save into, or empty.
using EscolheArquivoTexto = std::function<QString()>;

// Appends the tax block (nothing without values); rates missing from the printer's table
// are left out.
void AdicionaResumoAliquotas(QStringList& linhas, const TColRelGerencAliquota* dados);
// The report's lines for the printer's movement day: the day's sales by group when the
// settings ask for them, then the tax block when the driver does; empty when neither has any.
QStringList LinhasRelatorioDia();
// True when the report had lines (printed or not).
bool ImprimeRelatorioDia(const EscolheArquivoTexto& escolheArquivo);
