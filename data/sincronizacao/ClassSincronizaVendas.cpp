/*
 * Gives the synchronisation clients their shared pieces: the settings, a log function, the
 * worker's queue and the SOAP headers. A client obtains the log function and the settings on the
 * calling thread and hands them to its task.
 */
#include "data/sincronizacao/ClassSincronizaVendas.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"

#include <utility>

TSincronizaVendas::TSincronizaVendas(FonteProjetoTim fonte, TemposHttp tempos)
    : fonte_(std::move(fonte)), tempos_(tempos)
{
}

TSincronizaVendas::~TSincronizaVendas() = default;

TParamProjetoTim TSincronizaVendas::ProjetoTim() const
{
    if (fonte_)
        return fonte_();
    const TParamsEcf* p = ParamsEcf();
    return p ? p->ProjetoTim : TParamProjetoTim();
}

TSincronizaVendas::Registro TSincronizaVendas::RegistroDoLog()
{
    const bool ligado = Funcoes() && Funcoes()->Params().LOG;
    return [ligado](const QString& texto) {
        if (ligado)
            EscreveLog(texto);
    };
}

void TSincronizaVendas::Enfileira(const Registro& log, TEnvioPedidosThread::Tarefa tarefa)
{
    // A refused task is dropped, not retried; the caller only gets the log line.
    if (!envio_.Enfileira(std::move(tarefa)))
        log(kErroEnvioPedidos + QStringLiteral("fila de envio cheia; os envios pendentes avisam o servidor"));
}

QList<QByteArray> TSincronizaVendas::CabecalhosSoap(const QString& acaoSoap)
{
    // The action may come from the service's description: a line break or a quote in it
    // would end the header and start another.
    QByteArray acao = acaoSoap.toUtf8();
    // Where char is signed, the bytes of a non-ASCII letter are negative. Without the c >= 0 test
    // they would count as control characters and be removed.
    acao.removeIf([](char c) { return c == '"' || (c >= 0 && c < ' ') || c == 0x7f; });
    return {"Content-Encoding: UTF-8", "Proxy-Connection: KEEP-ALIVE", "Content-Type: text/xml; charset=utf-8",
            "SOAPAction: \"" + acao + '"'};
}
