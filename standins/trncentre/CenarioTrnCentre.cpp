/*
 * Keeps the script and call log in files, so no state is held in memory between calls. LeCenario
 * finds and parses the scenario; Registra and ContaRegistros take the log's path from the object
 * it returns.
 */
#include "CenarioTrnCentre.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>

#include <dlfcn.h>

namespace trncentre {

namespace {

// A till run by hand has no scenario in its environment: a demo folder keeps it beside the
// libraries, in its C:\TRNCENTR.
QString CaminhoCenario()
{
    const QByteArray nomeado = qgetenv("VORPANE_TRNCENTRE_CENARIO");
    if (!nomeado.isEmpty())
        return QString::fromLocal8Bit(nomeado);
    Dl_info biblioteca{};
    // The address of a function in this code leads dladdr to the library that contains it,
    // whatever the working directory.
    if (dladdr(reinterpret_cast<void*>(&CaminhoCenario), &biblioteca) == 0 || !biblioteca.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(biblioteca.dli_fname)).absolutePath() + QStringLiteral("/TrnCentre.json");
}

} // namespace

QJsonObject LeCenario()
{
    QFile f(CaminhoCenario());
    // A missing file and text that is not a JSON object both give an empty object.
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

void Registra(const QJsonObject& cenario, const QJsonObject& linha)
{
    QFile f(cenario.value(QStringLiteral("registro")).toString());
    if (f.open(QIODevice::Append))
        f.write(QJsonDocument(linha).toJson(QJsonDocument::Compact) + '\n');
}

// Called before the current call is logged, it gives a zero-based index: 0 for the first call.
int ContaRegistros(const QJsonObject& cenario, const QString& chave, const QString& valor)
{
    QFile f(cenario.value(QStringLiteral("registro")).toString());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        if (!linha.isEmpty() && QJsonDocument::fromJson(linha).object().value(chave).toString() == valor)
            ++n;
    }
    return n;
}

} // namespace trncentre
