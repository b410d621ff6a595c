/*
 * Splits the head of an HTTP request into its request line and headers, and works out from them
 * how long the body must be. LeCabeca has to fill the request first, because TamanhoCorpo looks
 * the length up among the headers it stored.
 */
#include "standins/servidorhttp/RequisicaoHttp.h"

namespace httpsim {

std::optional<QByteArray> RequisicaoHttp::Cabecalho(const QByteArray& nome) const
{
    for (const auto& [n, valor] : cabecalhos) {
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return valor;
    }
    return std::nullopt;
}

bool LeCabeca(const QByteArray& cabeca, RequisicaoHttp& r)
{
    const QList<QByteArray> linhas = cabeca.split('\n');
    if (linhas.isEmpty())
        return false;
    r.linha = linhas.first().trimmed();
    const QList<QByteArray> partes = r.linha.split(' ');
    if (partes.size() != 3)
        return false;
    r.metodo = partes[0];
    r.alvo = partes[1];
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        // Splitting at the line feed leaves a carriage return at the end of each line, which the
        // trimming removes.
        const QByteArray linha = linhas[i].trimmed();
        if (linha.isEmpty())
            continue;
        const qsizetype doisPontos = linha.indexOf(':');
        // Refuses both a missing colon (-1) and an empty name (0).
        if (doisPontos <= 0)
            return false;
        r.cabecalhos.append({linha.left(doisPontos).trimmed(), linha.mid(doisPontos + 1).trimmed()});
    }
    return true;
}

qint64 TamanhoCorpo(const RequisicaoHttp& r)
{
    const std::optional<QByteArray> valor = r.Cabecalho("Content-Length");
    if (!valor)
        return 0;
    bool ok = false;
    const qint64 n = valor->toLongLong(&ok);
    // Both "12x" and "-5" give -1, which a caller must tell apart from the 0 of a request without
    // a body.
    return ok && n >= 0 ? n : -1;
}

} // namespace httpsim
