#pragma once
// The rows of one local table written into the server: stock movements through the
// server's own procedure, Z readings replaced, fiscal summaries upserted, grouped orders
// merged, everything else inserted with the columns both tables have.
#include "data/integracao/IntegracaoAvisos.h"

#include <QtCore/QString>

class TConexaoSql;

namespace integracao {

struct Copia {
    TConexaoSql& local;
    TConexaoSql& servidor;
    bool agruparVendas = false;
    const Avisos& avisos;
};

// Copies every local row of tabela inside the running unit; raises on the first failure
// with the operator's text.
void CopiaLinhas(const Copia& copia, const QString& tabela);

} // namespace integracao
