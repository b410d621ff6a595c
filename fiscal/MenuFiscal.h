#pragma once
// What the fiscal menu does besides opening dialogs: the X reading with the day's extra
// reports, the fiscal-memory readings to a file, the reduction counters they take, and the
// program's identification report.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

struct TParamDadosAplicativo;

namespace fiscal {

// The identification report of 40 columns: the values as the settings hold them, then one
// line per machine's (decoded) serial. CIDADEUF carries the city in its first 14
// characters and the state in the next two.
QStringList LinhasIdentificacao(const TParamDadosAplicativo& dados, const QStringList& series);
// The decoded serials of the company's machines, in the database's order.
QStringList SeriesMaquinas(const QString& empresa);
// Builds and prints the identification report for this till's company.
bool ImprimeIdentificacao();

// The day's extra reports printed as one management report; false when there were no lines.
bool ImprimeRelatoriosLeituraX();
// The X reading always, before or after the extra reports as the driver asks.
void LeituraXComRelatorios();

// A reduction counter as the printer takes it ("0003").
QString ContadorReducao(double valor);
// Whether the pair may run: either counter "0000" ends silently, a final counter below the
// initial one is refused with its message.
bool VerificaReducoes(const QString& inicial, const QString& fim);

// A fiscal-memory reading into the fiscal-files folder: the old file removed, the driver's
// lines written and signed, "Arquivo gerado " and the name shown. False when the driver
// gave no lines (nothing written, no message).
using LeituraArquivo = std::function<std::unique_ptr<QStringList>()>;
bool GravaLeitura(const QString& nome, const LeituraArquivo& leitura);

} // namespace fiscal
