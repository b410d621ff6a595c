#include "standins/simecf/RegistroChamadas.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>

namespace simecf {
namespace {

QString CaminhoRegistro(const QString& caminhoEstado)
{
    return caminhoEstado + QStringLiteral(".chamadas.jsonl");
}

} // namespace

void RegistraChamada(const QString& caminhoEstado, const QString& funcao, const QJsonArray& argumentos, int resultado)
{
    // A log: appended line by line, and a failure to write it never fails the call.
    QFile f(CaminhoRegistro(caminhoEstado));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QJsonObject linha{{QStringLiteral("funcao"), funcao},
                            {QStringLiteral("argumentos"), argumentos},
                            {QStringLiteral("resultado"), resultado}};
    f.write(QJsonDocument(linha).toJson(QJsonDocument::Compact) + '\n');
}

QList<QJsonObject> LeChamadas(const QString& caminhoEstado)
{
    QList<QJsonObject> chamadas;
    QFile f(CaminhoRegistro(caminhoEstado));
    if (!f.open(QIODevice::ReadOnly))
        return chamadas;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (!linha.isEmpty())
            chamadas.append(QJsonDocument::fromJson(linha).object());
    return chamadas;
}

} // namespace simecf
