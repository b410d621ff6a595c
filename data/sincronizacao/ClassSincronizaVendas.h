#pragma once
// The sale-synchronisation clients' common part: after each sale the till tells the
// order service that the company has pending orders. The post runs on the worker, so the
// sale screen never waits for the service; a failure of the post is written to the step
// log and never shown (the sale is not affected). EnviaPedidosPendentes never raises.
#include "core/config/ISincronizaVendas.h"
#include "core/config/classParamEcfIni.h"
#include "data/sincronizacao/EnvioPedidosThread.h"
#include "data/sincronizacao/TransferenciaHttp.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class TSincronizaVendas : public ISincronizaVendas {
public:
    // The [PROJETO_TIM] settings; by default those of the settings object in the context.
    using FonteProjetoTim = std::function<TParamProjetoTim()>;
    // One step-log line; safe on the worker.
    using Registro = std::function<void(const QString&)>;

    explicit TSincronizaVendas(FonteProjetoTim fonte = {}, TemposHttp tempos = {});
    ~TSincronizaVendas() override; // aborts the post in flight and joins the worker

    void EnviaPedidosPendentes() override {}

protected:
    TParamProjetoTim ProjetoTim() const;
    const TemposHttp& Tempos() const { return tempos_; }
    // Writes the step log as GravaLog does, with LOG as the settings have it now: the
    // worker must not reach back into the context, which the end of the run frees.
    static Registro RegistroDoLog();
    // Hands the work to the worker; a full queue is logged with the caller's failure text.
    void Enfileira(const Registro& log, TEnvioPedidosThread::Tarefa tarefa);

    // The headers of the post: the two the service always got, and the two a SOAP 1.1
    // service needs.
    static QList<QByteArray> CabecalhosSoap(const QString& acaoSoap);

private:
    FonteProjetoTim fonte_;
    TemposHttp tempos_;
    TEnvioPedidosThread envio_;
};

// The text every failure on the caller's side is logged with, before its reason.
inline const QString kErroEnvioPedidos = QStringLiteral("Erro ao enviar pedidos. Motivo: ");
