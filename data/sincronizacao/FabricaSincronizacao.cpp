/*
 * Picks the client class by usaProxy; both get the FonteProjetoTim source and the same time-outs,
 * and the caller owns the result.
 */
#include "data/sincronizacao/FabricaSincronizacao.h"

#include "data/sincronizacao/ClassSincronizaVendasNotificacao.h"
#include "data/sincronizacao/ClassSincronizaVendasProxy.h"

std::unique_ptr<ISincronizaVendas> CriaSincronizaVendas(bool usaProxy, const TemposHttp& tempos)
{
    if (usaProxy)
        return std::make_unique<TSincronizaVendasProxy>(TSincronizaVendas::FonteProjetoTim(), tempos);
    return std::make_unique<TSincronizaVendasNotificacao>(TSincronizaVendas::FonteProjetoTim(), tempos);
}
