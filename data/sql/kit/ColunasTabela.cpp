/*
 * Lists a table's column names from Firebird's own catalogue, upper-casing the argument because
 * unquoted identifiers are stored that way. An unknown table gives an empty list, not an error.
 */
#include "data/sql/kit/ColunasTabela.h"

#include "data/firebird/Consulta.h"

namespace sql {

QStringList ColunasTabela(Conexao& con, const QString& tabela)
{
    Consulta q(con, QStringLiteral("select TRIM(RDB$FIELD_NAME) as CAMPO from RDB$RELATION_FIELDS "
                                   "where RDB$RELATION_NAME = :PTabela"));
    q.DefineTexto(QStringLiteral("PTabela"), tabela.toUpper());
    q.Abre();
    QStringList colunas;
    for (; !q.Eof(); q.Proximo())
        colunas << q.CampoPorNome(QStringLiteral("CAMPO")).Texto().toUpper();
    return colunas;
}

} // namespace sql
