#pragma once
// Rows and columns as the upload handles them: by name only, whatever the table. Table and
// column names come from our own list or the databases' catalogues, never from a row's values.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <vector>

class TConexaoSql;

namespace integracao {

// Column (upper case) -> value; null is an invalid QVariant.
using Linha = QVariantMap;

// Whether the catalogue of that database has the table.
bool TemTabela(TConexaoSql& conexao, const QString& tabela);
// The table's columns from the statement's own description, no row read.
QStringList Colunas(TConexaoSql& conexao, const QString& tabela);
// The rows a select answers.
std::vector<Linha> LeLinhas(TConexaoSql& conexao, const QString& sql, const Linha& parametros = {});
// "A = :A AND B = :B".
QString Condicao(const QStringList& colunas);
// Runs a command with its named values taken from the row; the rows touched.
int Executa(TConexaoSql& conexao, const QString& sql, const Linha& valores);

} // namespace integracao
