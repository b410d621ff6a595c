/*
 * Builds and runs SQL for tables known only by name, moving rows as maps from column name to
 * value. Vincula binds a statement's parameters for both LeLinhas and Executa, so a row read by
 * one can feed the other directly.
 */
#include "data/integracao/LinhasIntegracao.h"

#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"

namespace integracao {

namespace {

void Vincula(sql::Consulta& q, const Linha& valores)
{
    // The statement, not the row, decides what is bound: extra columns are ignored, and a missing
    // name binds an invalid QVariant, which stands for null.
    for (const QString& nome : q.NomesParametros())
        q.DefineVariante(nome, valores.value(nome));
}

} // namespace

bool TemTabela(TConexaoSql& conexao, const QString& tabela)
{
    sql::Consulta q(conexao, QStringLiteral("select first 1 RDB$FIELD_NAME from RDB$RELATION_FIELDS "
                                            "where RDB$RELATION_NAME = :TABELA"));
    // The catalogue holds unquoted names in upper case.
    q.DefineTexto(QStringLiteral("TABELA"), tabela.toUpper());
    q.AbrePrimeira();
    return !q.Eof();
}

QStringList Colunas(TConexaoSql& conexao, const QString& tabela)
{
    sql::Consulta q(conexao, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabela));
    q.Abre();
    QStringList colunas;
    for (const QString& c : q.Campos())
        colunas << c.toUpper();
    return colunas;
}

std::vector<Linha> LeLinhas(TConexaoSql& conexao, const QString& sql, const Linha& parametros)
{
    sql::Consulta q(conexao, sql);
    Vincula(q, parametros);
    q.Abre();
    const QStringList campos = q.Campos();
    std::vector<Linha> linhas;
    linhas.reserve(size_t(q.NumLinhas()));
    for (; !q.Eof(); q.Proximo()) {
        Linha l;
        for (int i = 0; i < campos.size(); ++i)
            l.insert(campos[i].toUpper(), q.CampoNaPosicao(i).Variante());
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// A null value matches no row, since SQL's equality with null is never true; an empty list gives
// an empty text.
QString Condicao(const QStringList& colunas)
{
    QStringList partes;
    for (const QString& c : colunas)
        partes << c + QStringLiteral(" = :") + c;
    return partes.join(QStringLiteral(" AND "));
}

int Executa(TConexaoSql& conexao, const QString& sql, const Linha& valores)
{
    sql::Consulta q(conexao, sql);
    Vincula(q, valores);
    return q.Executa();
}

} // namespace integracao
