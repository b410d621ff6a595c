#pragma once
// The client that sends the finished sales to the server after each sale. The exchange
// subsystem supplies the factory; without one the synchronisation does nothing.
#include <functional>
#include <memory>

class ISincronizaVendas {
public:
    virtual ~ISincronizaVendas() = default;
    virtual void EnviaPedidosPendentes() = 0;
};

// Makes the client; usaProxy tells that a proxy is configured.
using FabricaSincronizaVendas = std::function<std::unique_ptr<ISincronizaVendas>(bool usaProxy)>;
