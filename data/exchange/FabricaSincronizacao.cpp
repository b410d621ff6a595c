/*
 * Picks the way sales are synchronised, the proxy when usaProxy is set and the notification
 * otherwise, with the same source and timings for both.
 */
#include "data/exchange/FabricaSincronizacao.h"

#include "data/exchange/ClassSincronizaVendasNotificacao.h"
#include "data/exchange/ClassSincronizaVendasProxy.h"

std::unique_ptr<ISincronizaVendas> CriaSincronizaVendas(bool usaProxy, const TemposHttp& tempos)
{
    if (usaProxy)
        return std::make_unique<TSincronizaVendasProxy>(TSincronizaVendas::FonteProjetoTim(), tempos);
    return std::make_unique<TSincronizaVendasNotificacao>(TSincronizaVendas::FonteProjetoTim(), tempos);
}
