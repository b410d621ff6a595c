/*
 * Builds the lost-connection sentence, recognises it inside other texts and strips its advice;
 * Perdida is the shared prefix, so building and matching cannot drift apart.
 */
#include "core/config/ConexaoPerdida.h"

namespace {

QString Perdida()
{
    return QStringLiteral("Conexão com o banco de dados perdida.");
}

} // namespace

QString TextoConexaoPerdida()
{
    return Perdida()
           + QStringLiteral(" A operação em andamento não foi concluída; a próxima tentará conectar de novo.");
}

bool FalaDeConexaoPerdida(const QString& texto)
{
    return texto.contains(Perdida());
}

QString ConexaoPerdidaSemConselho(const QString& texto)
{
    const QString inteiro = TextoConexaoPerdida();
    if (!texto.startsWith(inteiro))
        return texto;
    // What follows the full sentence is the detail; its full stop is chopped so a colon can lead
    // into it, and carriage returns become spaces.
    const QString resto = texto.mid(inteiro.size()).trimmed();
    QString causa = Perdida();
    if (!resto.isEmpty())
        causa = causa.chopped(1) + QStringLiteral(": ") + QString(resto).replace(u'\r', u' ');
    return causa;
}

QString ComMotivoSemConselho(const QString& texto, const QString& motivo)
{
    return motivo.isEmpty() ? texto : texto + QStringLiteral("\rMotivo: ") + ConexaoPerdidaSemConselho(motivo);
}
