/*
 * Keeps two append-only files beside the state file, each named by adding a suffix to its path,
 * and reads the call log back. RegistraChamada and AnexaPapel build the whole text first and pass
 * it to Anexa in one write; nothing stays in memory between calls.
 */
#include "standins/simecf/RegistroChamadas.h"

#include "platform/CodePage.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>

namespace simecf {
namespace {

QString CaminhoRegistro(const QString& caminhoEstado)
{
    return caminhoEstado + QStringLiteral(".chamadas.jsonl");
}

// Appends without failing the call that printed: the state file is the record that counts.
void Anexa(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(dados);
}

} // namespace

void AnexaPapel(const QString& caminhoEstado, const QStringList& linhas)
{
    // Without this an empty list would still write one blank line.
    if (linhas.isEmpty())
        return;
    Anexa(caminhoEstado + QStringLiteral(".papel.txt"),
          plataforma::ParaCp1252Substituindo(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

void RegistraChamada(const QString& caminhoEstado, const QString& funcao, const QJsonArray& argumentos, int resultado)
{
    const QJsonObject linha{{QStringLiteral("funcao"), funcao},
                            {QStringLiteral("argumentos"), argumentos},
                            {QStringLiteral("resultado"), resultado}};
    // Compact JSON has no raw line breaks, so a newline can end each record and LeChamadas can
    // split on it.
    Anexa(CaminhoRegistro(caminhoEstado), QJsonDocument(linha).toJson(QJsonDocument::Compact) + '\n');
}

QList<QJsonObject> LeChamadas(const QString& caminhoEstado)
{
    QList<QJsonObject> chamadas;
    QFile f(CaminhoRegistro(caminhoEstado));
    if (!f.open(QIODevice::ReadOnly))
        return chamadas;
    // The newline after the last record leaves an empty piece, which is skipped.
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (!linha.isEmpty())
            chamadas.append(QJsonDocument::fromJson(linha).object());
    return chamadas;
}

} // namespace simecf
