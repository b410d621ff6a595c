#pragma once
// The replay on the server of the changes the till logged in MvIntegGeral while offline.
#include "data/integracao/IntegracaoAvisos.h"

class TConexaoSql;

namespace integracao {

// Replays every logged change in Ordem order inside the running unit and empties the log;
// raises on the first failure.
void ReproduzAlteracoes(TConexaoSql& local, TConexaoSql& servidor, const Avisos& avisos);

} // namespace integracao
