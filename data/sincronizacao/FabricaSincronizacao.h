#pragma once
// The factory the shared routines make the synchronisation client with.
#include "core/config/ISincronizaVendas.h"
#include "data/sincronizacao/TransferenciaHttp.h"

#include <memory>

// The proxy client when [PROJETO_TIM] PROXY is set, else the one that reads the service's
// description. The time-outs are the program's own unless a test gives its own.
std::unique_ptr<ISincronizaVendas> CriaSincronizaVendas(bool usaProxy, const TemposHttp& tempos = {});
