#include "CenarioTrnCentre.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>

namespace trncentre {

QJsonObject LeCenario()
{
    QFile f(QString::fromLocal8Bit(qgetenv("VORPANE_TRNCENTRE_CENARIO")));
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

void Registra(const QJsonObject& cenario, const QJsonObject& linha)
{
    QFile f(cenario.value(QStringLiteral("registro")).toString());
    if (f.open(QIODevice::Append))
        f.write(QJsonDocument(linha).toJson(QJsonDocument::Compact) + '\n');
}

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
