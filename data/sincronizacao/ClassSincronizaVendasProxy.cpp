/*
 * Builds the complete request on the calling thread and leaves only the transfer to the worker, so
 * the task reads no settings. Errors in building and in the transfer are caught separately but
 * logged with the same text.
 */
#include "data/sincronizacao/ClassSincronizaVendasProxy.h"

#include "data/sincronizacao/EnvelopePedidos.h"

void TSincronizaVendasProxy::EnviaPedidosPendentes()
{
    const Registro log = RegistroDoLog();
    try {
        log(QStringLiteral("Enviando dados de pedidos"));
        PedidoHttp pedido = MontaRequisicao(ProjetoTim(), Tempos());
        Enfileira(log, [pedido = std::move(pedido), log](const std::atomic<bool>& interrompe) {
            try {
                log(QString::fromUtf8(EnviaRequisicao(pedido, interrompe)));
            } catch (const std::exception& e) {
                log(kErroEnvioPedidos + QString::fromUtf8(e.what()));
            }
        });
    } catch (const std::exception& e) {
        log(kErroEnvioPedidos + QString::fromUtf8(e.what()));
    }
}

PedidoHttp TSincronizaVendasProxy::MontaRequisicao(const TParamProjetoTim& p, const TemposHttp& tempos)
{
    PedidoHttp pedido;
    pedido.url = p.SOAP;
    pedido.proxy = ProxyHttp{p.PROXY, p.PORTAPROXY, p.USUARIOPROXY, p.SENHAPROXY};
    pedido.post = true;
    pedido.corpo = EnvelopePedidosPendentes(p.EMPRESAURL);
    // This client fetches no description, so the action is always namespace, # and operation name,
    // the form the direct client falls back to.
    pedido.cabecalhos = CabecalhosSoap(QLatin1String(kNamespacePedidos) + u'#' + QLatin1String(kOperacaoPedidos));
    pedido.tempos = tempos;
    return pedido;
}

QByteArray TSincronizaVendasProxy::EnviaRequisicao(const PedidoHttp& pedido, const std::atomic<bool>& interrompe)
{
    const RespostaHttp resposta = TransfereHttp(pedido, interrompe);
    // Only the status line is reported; a fault text in the body is not looked for.
    if (!resposta.Sucesso())
        throw ErroHttp(resposta.linhaStatus.toStdString());
    return resposta.corpo;
}
