#pragma once
// The synchronisation client for a shop whose till reaches the service only through an
// HTTP proxy ([PROJETO_TIM] PROXY): it posts the envelope to the address SOAP through
// PROXY:PORTAPROXY with the proxy's basic authentication, and logs the service's reply as
// it came (the reply is not interpreted).
#include "data/sincronizacao/ClassSincronizaVendas.h"

class TSincronizaVendasProxy : public TSincronizaVendas {
public:
    using TSincronizaVendas::TSincronizaVendas;

    void EnviaPedidosPendentes() override;

    // The post of the settings given; the credentials go to the proxy alone, never as the
    // request's own (the service must not see the proxy's password).
    static PedidoHttp MontaRequisicao(const TParamProjetoTim& p, const TemposHttp& tempos);
    // Posts and answers the reply's body; raises on a failure of the post or an answer
    // other than 2xx (its status line is the text).
    static QByteArray EnviaRequisicao(const PedidoHttp& pedido, const std::atomic<bool>& interrompe);
};
