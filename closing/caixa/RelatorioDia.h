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
// Prints the report's lines and, once they are on the paper, offers them as a text file.
// True when the printer printed them.
bool ImprimeRelatorioDia(const QStringList& linhas, const EscolheArquivoTexto& escolheArquivo);
// A report of day `dia` the printer did not print: the operator is told so, once, and may
// keep its lines as a text file.
void OfereceRelatorioNaoImpresso(const QStringList& linhas, const QString& dia,
                                 const EscolheArquivoTexto& escolheArquivo);
