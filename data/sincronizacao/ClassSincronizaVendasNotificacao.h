#pragma once
// The synchronisation client for a shop that reaches the service directly: at every call it
// reads PDVInternet.Ini [SERVICO_PEDIDOS] (WSDL, SERVICE, PORT) beside the program, and the
// worker fetches the service's description and posts the envelope to the address of that
// port, with the SOAP action the description gives the operation. The reply goes to the
// step log as it came, as the proxy client's does.
#include "data/sincronizacao/ClassSincronizaVendas.h"

struct ServicoPedidos {
    QString wsdl;
    QString servico;
    QString porta;
};

class TSincronizaVendasNotificacao : public TSincronizaVendas {
public:
    using TSincronizaVendas::TSincronizaVendas;

    void EnviaPedidosPendentes() override;

    // PDVInternet.Ini [SERVICO_PEDIDOS]; a missing file or key reads as empty.
    static ServicoPedidos ObtemServico();
    // The worker's call, answering the reply's body; raises on any failure (the description
    // unreachable or unreadable, the post refused or answered with a fault, whose text is
    // the reason).
    static QByteArray ChamaServico(const ServicoPedidos& servico, const QString& empresa, const TemposHttp& tempos,
                                   const std::atomic<bool>& interrompe);
};
