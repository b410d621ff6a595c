#pragma once
// Page fetches of an attachment so far (the engine's own count, cache hits included): the
// difference around a call is what the call read, however warm the cache was.
#include "data/firebird/Conexao.h"
#include "data/firebird/Fb.h"

#include <firebird/Interface.h>

namespace sql::teste {

inline qint64 PaginasLidas(TConexaoSql& con)
{
    const unsigned char pedido[] = {isc_info_fetches, isc_info_end};
    unsigned char resposta[32] = {};
    sql::fb::Status status;
    con.att()->getInfo(&status, sizeof pedido, pedido, sizeof resposta, resposta);
    if (resposta[0] != isc_info_fetches)
        return -1;
    // the value's length in two bytes, then the value, both least significant byte first
    const int tamanho = resposta[1] | resposta[2] << 8;
    qint64 valor = 0;
    for (int i = tamanho - 1; i >= 0; --i)
        valor = valor << 8 | resposta[3 + i];
    return valor;
}

} // namespace sql::teste
