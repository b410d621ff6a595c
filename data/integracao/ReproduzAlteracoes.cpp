/*
 * Takes the changes logged in the local database in order and applies them to the server as
 * inserts, updates or deletes. The log supplies only the table, the key and the action; the values
 * come from the local row as it stands at replay time. One Reproducao object serves the whole run,
 * so what it learns about a table is looked up once. Nothing here opens or commits a transaction:
 * the statements run in the caller's unit, and the log is emptied in that same unit after the last
 * entry.
 */
#include "data/integracao/ReproduzAlteracoes.h"

#include "data/firebird/Conexao.h"
#include "data/firebird/ErroBanco.h"
#include "data/firebird/ParametrosNomeados.h"
#include "data/integracao/LinhasIntegracao.h"

#include <QtCore/QHash>

namespace integracao {

namespace {

class Reproducao {
public:
    Reproducao(TConexaoSql& local, TConexaoSql& servidor) : local_(local), servidor_(servidor) {}

    void Reproduz(const Linha& registro)
    {
        const QString tabela = registro.value(QStringLiteral("TABELA")).toString().trimmed().toUpper();
        const Tabela& t = DaTabela(tabela);
        if (!t.existe)
            return;
        // The log stores key values by position, so CHAVE0 belongs to the first primary key
        // column, CHAVE1 to the second, and so on. Keyed by column name, they fill the parameters
        // of the same condition on both databases.
        Linha chave;
        for (int i = 0; i < t.chave.size(); ++i)
            chave.insert(t.chave[i], registro.value(QStringLiteral("CHAVE%1").arg(i)));
        const QString onde = QStringLiteral(" WHERE ") + Condicao(t.chave);
        const QString busca = QStringLiteral("Select * From ") + tabela + onde;
        const auto locais = LeLinhas(local_, busca, chave);
        const bool noServidor = !LeLinhas(servidor_, busca, chave).empty();
        QString acao = registro.value(QStringLiteral("ACAO")).toString().trimmed().toUpper();
        if (acao == u"I" && noServidor)
            acao = QStringLiteral("A");
        else if (acao == u"A" && !noServidor)
            acao = QStringLiteral("I");
        if (acao == u"I" && !locais.empty())
            Insere(tabela, t, locais.front());
        else if (acao == u"A" && !locais.empty())
            Altera(tabela, t, locais.front(), onde);
        else if (acao == u"E" && noServidor)
            Executa(servidor_, QStringLiteral("DELETE FROM ") + tabela + onde, chave);
    }

private:
    struct Tabela {
        bool existe = false;
        QStringList chave;
        QStringList colunasServidor;
    };

    // A name the log holds is used only when it is a plain identifier that both databases
    // have as a table with a primary key: it is written into statements.
    const Tabela& DaTabela(const QString& tabela)
    {
        // Refused tables are cached as well, with existe false, so repeated entries cost no
        // further queries. The reference returned points into the hash and must not be kept across
        // another call, which may insert and move the entries.
        auto it = tabelas_.find(tabela);
        if (it != tabelas_.end())
            return *it;
        Tabela t;
        if (sql::Identificador(tabela) && TemTabela(local_, tabela) && TemTabela(servidor_, tabela)) {
            t.chave = ChavePrimaria(tabela);
            t.colunasServidor = Colunas(servidor_, tabela);
            // Without a key there is no column to find the row by, and at most CHAVE0 to CHAVE9
            // are read from an entry.
            t.existe = !t.chave.isEmpty() && t.chave.size() <= 10;
        }
        return *tabelas_.insert(tabela, t);
    }

    QStringList ChavePrimaria(const QString& tabela)
    {
        QStringList chave;
        // The order by RDB$FIELD_POSITION is what makes the list line up with the numbered CHAVE
        // columns.
        for (const Linha& l :
             LeLinhas(local_,
                      QStringLiteral("select TRIM(s.RDB$FIELD_NAME) as CAMPO from RDB$RELATION_CONSTRAINTS c "
                                     "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                                     "where c.RDB$RELATION_NAME = :TABELA and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                     "order by s.RDB$FIELD_POSITION"),
                      {{QStringLiteral("TABELA"), tabela}}))
            chave << l.value(QStringLiteral("CAMPO")).toString().trimmed().toUpper();
        return chave;
    }

    void Insere(const QString& tabela, const Tabela& t, const Linha& linha)
    {
        QStringList nomes, parametros;
        // Columns the server lacks are left out, so a local row with A, B and C against a server
        // table with A and B gives (A, B) and (:A, :B).
        for (auto it = linha.cbegin(); it != linha.cend(); ++it)
            if (t.colunasServidor.contains(it.key())) {
                nomes << it.key();
                parametros << QStringLiteral(":") + it.key();
            }
        Executa(servidor_,
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tabela, nomes.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", "))),
                linha);
    }

    void Altera(const QString& tabela, const Tabela& t, const Linha& linha, const QString& onde)
    {
        QStringList conjunto;
        // Key columns stay out of SET, but their values are still needed: the parameters in onde
        // are filled from this same row. A table made only of key columns leaves nothing to set
        // and runs no statement.
        for (auto it = linha.cbegin(); it != linha.cend(); ++it)
            if (!t.chave.contains(it.key()) && t.colunasServidor.contains(it.key()))
                conjunto << it.key() + QStringLiteral(" = :") + it.key();
        if (!conjunto.isEmpty())
            Executa(servidor_,
                    QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + conjunto.join(QStringLiteral(", "))
                        + onde,
                    linha);
    }

    TConexaoSql& local_;
    TConexaoSql& servidor_;
    QHash<QString, Tabela> tabelas_;
};

} // namespace

void ReproduzAlteracoes(TConexaoSql& local, TConexaoSql& servidor, const Avisos& avisos)
{
    const auto registros = LeLinhas(local, QStringLiteral("Select * From MvIntegGeral Order By Ordem"));
    Reproducao reproducao(local, servidor);
    const int total = int(registros.size());
    for (int i = 0; i < total; ++i) {
        if (avisos.progresso)
            avisos.progresso(i + 1, total, QStringLiteral("%1/%2").arg(i + 1).arg(total));
        reproducao.Reproduz(registros[size_t(i)]);
    }
    // Reached only when no entry raised. After a failure the log stays whole, and the caller's
    // rollback takes back what was already replayed.
    Executa(local, QStringLiteral("DELETE FROM MvIntegGeral"), {});
}

} // namespace integracao
