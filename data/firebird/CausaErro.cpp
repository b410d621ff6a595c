#include "data/firebird/CausaErro.h"

#include "platform/CausaSistema.h"

#include <ibase.h>

namespace sql {
namespace {

bool Contem(const ErroBanco& erro, std::initializer_list<qint64> codigos)
{
    for (const qint64 c : codigos)
        if (erro.vetorStatus().contains(c))
            return true;
    return false;
}

} // namespace

QString CausaDoErro(const ErroBanco& erro, const QString& arquivo)
{
    // The start settles this till's own coupon ends left pending; a till running meanwhile
    // meets their locked rows.
    if (Contem(erro, {isc_rec_in_limbo}))
        return QStringLiteral("Um registro está retido por uma gravação que ficou pendente no banco de dados "
                              "(transação em limbo). Reinicie o programa para resolvê-la; se continuar, chame o "
                              "suporte.");
    if (Contem(erro, {isc_read_only_database}))
        return QStringLiteral("O banco de dados %1 está marcado como somente leitura e não aceita gravações.")
            .arg(arquivo);
    if (erro.erroSistema() != 0
        && Contem(erro, {isc_io_error, isc_io_write_err, isc_io_read_err, isc_io_open_err, isc_io_access_err,
                         isc_io_create_err}))
        return QStringLiteral("O arquivo do banco de dados %1 não pôde ser lido ou gravado: %2.")
            .arg(arquivo, plataforma::CausaSistema(erro.erroSistema()));
    // After the system's error: a write the system refused can make the engine doubt a page.
    if (BancoDanificado(erro))
        return FraseBancoDanificado(arquivo);
    return {};
}

} // namespace sql
