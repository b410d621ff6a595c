/*
 * Builds the SQL that calls a procedure; MontaSql is static because it runs before the Consulta
 * base it feeds exists.
 */
#include "data/firebird/Procedimento.h"

namespace sql {

Procedimento::Procedimento(Conexao& conexao, const QString& nome, Tipo tipo)
    : Consulta(conexao, MontaSql(conexao, nome, tipo))
{
}

QString Procedimento::MontaSql(Conexao& conexao, const QString& nome, Tipo tipo)
{
    return (tipo == Tipo::Executavel ? QStringLiteral("EXECUTE PROCEDURE ") : QStringLiteral("SELECT * FROM "))
           + conexao.ChamadaProcedimento(nome);
}

} // namespace sql
