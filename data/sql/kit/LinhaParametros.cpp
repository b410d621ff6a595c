/*
 * Reads single columns of the row the query stands on and converts them to settings values. The
 * typed readers all go through Campo, which answers a missing row with nothing, so they fall back
 * to a default.
 */
#include "data/sql/kit/LinhaParametros.h"

#include <QtCore/QRegularExpression>

std::optional<sql::Campo> LinhaParametros::Campo(const char* coluna) const
{
    const QString nome = QString::fromLatin1(coluna);
    // The column is checked even without a row, so a name the table lacks raises on an empty table
    // too.
    if (q_.Eof() && q_.temCampo(nome))
        return std::nullopt;
    return q_.CampoPorNome(nome); // raises for a column the table lacks
}

QString LinhaParametros::Texto(const char* coluna) const
{
    const auto c = Campo(coluna);
    return c ? c->Texto() : QString();
}

bool LinhaParametros::Flag(const char* coluna) const
{
    return Texto(coluna) == QLatin1String("S");
}

int LinhaParametros::Inteiro(const char* coluna) const
{
    const auto c = Campo(coluna);
    return c ? c->Inteiro() : 0;
}

double LinhaParametros::Numero(const char* coluna) const
{
    const auto c = Campo(coluna);
    return c ? c->Double() : 0;
}

QStringList LinhaParametros::Linhas(const char* coluna) const
{
    const QString texto = Texto(coluna);
    if (texto.isEmpty())
        return {};
    // The two-character break comes first, so a Windows line end counts once: "A\r\nB\r\n" gives
    // A, B and an empty piece.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    QStringList linhas = texto.split(quebra);
    if (linhas.last().isEmpty())
        linhas.removeLast(); // a final line break ends the last line, it starts none
    return linhas;
}

void LinhaParametros::Exige(const char* coluna) const
{
    Campo(coluna);
}
