#include "data/firebird/SemResposta.h"

#include "data/firebird/EnderecoServidor.h"
#include "platform/Rede.h"

#include <ibase.h>

namespace sql {
namespace {

ErroBanco& MarcaSemResposta(ErroBanco& erro, const QString& caminho, int segundos)
{
    const EnderecoServidor e = EnderecoDoCaminho(caminho);
    erro.defineCategoria(CategoriaErro::FalhaRede);
    erro.marcaSemResposta();
    const QString frase =
        QStringLiteral("O servidor do banco de dados (%1, porta %2) não respondeu em %3 segundos; verifique se ele "
                       "está ligado e a rede.")
            .arg(e.host)
            .arg(e.porta)
            .arg(segundos);
    // What the client library says when it stops waiting ("connection rejected by remote
    // interface") reads as if the server had refused: it is marked as the library's own reply.
    erro.antepoe(erro.mensagem().isEmpty() ? frase : frase + QStringLiteral("\rResposta do banco de dados: "));
    return erro;
}

} // namespace

void SondaServidor(const ParametrosConexao& p)
{
    const EnderecoServidor e = EnderecoDoCaminho(p.caminho);
    if (e.host.isEmpty()
        || plataforma::SondaTcp(e.host, e.porta, p.tempoConexao * 1000) != plataforma::RespostaTcp::SemResposta)
        return;
    ErroBanco erro(QString{});
    erro.defineStatus({isc_network_error, isc_net_connect_err}, 0, {});
    throw MarcaSemResposta(erro, p.caminho, p.tempoConexao);
}

void ExplicaSemResposta(ErroBanco& erro, const ParametrosConexao& p, qint64 esperadoMs)
{
    // The engine's reply wait is whole seconds; a server's own rejection comes at once.
    if (erro.vetorStatus() == QList<qint64>{isc_connect_reject} && esperadoMs >= p.tempoConexao * 1000 - 100)
        MarcaSemResposta(erro, p.caminho, p.tempoConexao);
}

ErroBanco SemTempoParaReligar(const ParametrosConexao& p, int limite)
{
    ErroBanco erro(QString{});
    erro.defineStatus({isc_network_error, isc_net_connect_err}, 0, {});
    return MarcaSemResposta(erro, p.caminho, limite);
}

void ExplicaLimiteEsgotado(ErroBanco& erro, const QString& caminho, int limite)
{
    MarcaSemResposta(erro, caminho, limite);
}

} // namespace sql
