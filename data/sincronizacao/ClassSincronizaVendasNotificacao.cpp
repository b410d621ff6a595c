/*
 * Queues a job of two HTTP calls: one fetches the service description, the other posts the
 * envelope to the address found in it. The ini file and the company are read on the calling
 * thread, and the worker gets copies. Failures before queuing are logged by the outer catch, those
 * of the calls by the task's own.
 */
#include "data/sincronizacao/ClassSincronizaVendasNotificacao.h"

#include "data/sincronizacao/DescricaoServico.h"
#include "data/sincronizacao/EnvelopePedidos.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

namespace {

// The answer's status line, or the fault's text when the service sent one.
[[noreturn]] void FalhaResposta(const RespostaHttp& resposta)
{
    const QString falha = TextoFalhaSoap(resposta.corpo);
    throw ErroHttp(falha.isEmpty() ? resposta.linhaStatus.toStdString() : falha.toStdString());
}

} // namespace

void TSincronizaVendasNotificacao::EnviaPedidosPendentes()
{
    const Registro log = RegistroDoLog();
    try {
        log(QStringLiteral("Enviando dados de pedidos"));
        const ServicoPedidos servico = ObtemServico();
        const QString empresa = ProjetoTim().EMPRESAURL;
        // Captured by value because the task can run after this method has returned. For the same
        // reason the outer catch cannot see its exceptions and it needs its own.
        Enfileira(log, [servico, empresa, tempos = Tempos(), log](const std::atomic<bool>& interrompe) {
            log(QStringLiteral("Enviando dados"));
            try {
                log(QString::fromUtf8(ChamaServico(servico, empresa, tempos, interrompe)));
            } catch (const std::exception& e) {
                log(QStringLiteral("Erro ao executar a Thread. Motivo: ") + QString::fromUtf8(e.what()));
            }
        });
    } catch (const std::exception& e) {
        log(kErroEnvioPedidos + QString::fromUtf8(e.what()));
    }
}

ServicoPedidos TSincronizaVendasNotificacao::ObtemServico()
{
    const plataforma::WinIniFile ini(plataforma::CaminhoBase(QStringLiteral("PDVInternet.Ini")));
    const QString secao = QStringLiteral("SERVICO_PEDIDOS");
    // The values follow the field order of ServicoPedidos. All three are strings, so a swap would
    // still compile.
    return {ini.ReadString(secao, QStringLiteral("WSDL")), ini.ReadString(secao, QStringLiteral("SERVICE")),
            ini.ReadString(secao, QStringLiteral("PORT"))};
}

QByteArray TSincronizaVendasNotificacao::ChamaServico(const ServicoPedidos& servico, const QString& empresa,
                                                      const TemposHttp& tempos, const std::atomic<bool>& interrompe)
{
    PedidoHttp descricao;
    descricao.url = servico.wsdl;
    descricao.tempos = tempos;
    const RespostaHttp wsdl = TransfereHttp(descricao, interrompe);
    // Stops here so that the body of an error answer is not parsed as a description.
    if (!wsdl.Sucesso())
        throw ErroHttp(wsdl.linhaStatus.toStdString());
    const QString operacao = QLatin1String(kOperacaoPedidos);
    const EnderecoServico endereco = LeDescricaoServico(wsdl.corpo, servico.servico, servico.porta, operacao);

    PedidoHttp pedido;
    pedido.url = endereco.endereco;
    pedido.post = true;
    pedido.corpo = EnvelopePedidosPendentes(empresa);
    // Without an action in the description, the one SOAP tools derive from the interface.
    pedido.cabecalhos = CabecalhosSoap(endereco.acaoSoap.isEmpty() ? QLatin1String(kNamespacePedidos) + u'#' + operacao
                                                                   : endereco.acaoSoap);
    pedido.tempos = tempos;
    const RespostaHttp resposta = TransfereHttp(pedido, interrompe);
    // SOAP 1.1 sends a fault with HTTP status 500, so the reason is looked for in the body of the
    // failed answer, and the status line serves when there is none.
    if (!resposta.Sucesso())
        FalhaResposta(resposta);
    return resposta.corpo;
}
