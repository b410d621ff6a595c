/*
 * Gives a test its own Firebird database, in one of two ways. The default constructor copies a
 * template file into a temporary folder and opens the copy embedded; the other creates the
 * database on the server it is given, and whether servidor_ is set tells the two apart from then
 * on. Insere and Le both work through con_, so they belong before Fecha. Table and column names
 * become part of the SQL text and are checked first, while values are bound as parameters.
 */
#include "TestDatabase.h"

#include "ModeloCompartilhado.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/CriadorBanco.h"
#include "data/firebird/ParametrosNomeados.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Goes up once, when Template() first succeeds, whether or not this process ran the build itself.
// A server fixture does not touch it.
int templates = 0;

sql::ParametrosConexao ParametrosDe(const QString& caminho)
{
    sql::ParametrosConexao p;
    p.caminho = caminho;
    p.usuario = QStringLiteral("SYSDBA");
    p.tempoEsperaBloqueio = 2;
    return p;
}

// Taken on first use from the store that the binary's other test processes share.
const QString& Template()
{
    // The static runs its initialiser once per process. If that throws, it stays uninitialised and
    // the next fixture tries again.
    static const QString caminho = [] {
        const QString c = ModeloCompartilhado(
            QStringLiteral("template.fdb"), {TestDatabase::PastaSchema()}, [](const QString& destino) {
                // closed on return
                sql::CriaBancoVorpane(ParametrosDe(destino), TestDatabase::PastaSchema(), false);
            });
        ++templates;
        return c;
    }();
    return caminho;
}

// A name cannot be bound as a parameter, so anything that is not an identifier is refused before
// it reaches the SQL text.
void VerificaNome(const QString& nome)
{
    if (!sql::Identificador(nome))
        throw std::invalid_argument(("not an identifier: " + nome).toStdString());
}

} // namespace

TestDatabase::TestDatabase(Dados dados)
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder for the test database");
    caminho_ = dir_.filePath(QStringLiteral("teste.fdb"));
    if (!QFile::copy(Template(), caminho_))
        throw std::runtime_error("could not copy the template database");
    // QFile::copy carries the template's permissions over, so the copy is made writable for its
    // owner before the engine opens it.
    QFile::setPermissions(caminho_, QFile::ReadOwner | QFile::WriteOwner);
    con_ = sql::Conexao::Conecta(Parametros());
    // Loaded into the copy, never the template, so a later Dados::Vazio fixture still starts
    // without it.
    if (dados == Dados::Demo)
        sql::CarregaDadosDemo(*con_, PastaSchema());
}

TestDatabase::TestDatabase(const sql::ParametrosConexao& servidor) : caminho_(servidor.caminho), servidor_(servidor)
{
    // Set on the stored parameters, so that Parametros(), and through it OutraConexao, carries the
    // same value.
    servidor_->tempoEsperaBloqueio = 2;
    con_ = sql::CriaBancoVorpane(*servidor_, PastaSchema(), false);
    // A test that stops the server still reads and drops its database once it is back.
    con_->DefineReligacao([p = *servidor_] { return p; });
}

TestDatabase::~TestDatabase()
{
    if (!servidor_) {
        con_.reset(); // detach before the folder goes
        return;
    }
    // An exception leaving a destructor would end the whole test binary, so a failed drop is
    // reported as a test failure.
    try {
        con_->RemoveBanco();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the server database stays (another attachment?): " << e.what();
    }
}

sql::ParametrosConexao TestDatabase::Parametros() const
{
    return servidor_ ? *servidor_ : ParametrosDe(caminho_);
}

std::unique_ptr<sql::Conexao> TestDatabase::OutraConexao() const
{
    return sql::Conexao::Conecta(Parametros());
}

QString TestDatabase::PastaSchema()
{
    return QStringLiteral(VORPANE_PASTA_SCHEMA);
}

int TestDatabase::TemplatesConstruidos()
{
    return templates;
}

void TestDatabase::Insere(const QString& tabela, const std::vector<Linha>& linhas)
{
    VerificaNome(tabela);
    for (const Linha& linha : linhas) {
        QStringList nomes, parametros;
        // The map iterates in key order, so names and placeholders line up: CodBanco and NomeBanco
        // give "(CodBanco, NomeBanco) VALUES (:CodBanco, :NomeBanco)". The statement is built per
        // row because rows may carry different columns.
        for (auto it = linha.cbegin(); it != linha.cend(); ++it) {
            VerificaNome(it.key());
            nomes << it.key();
            parametros << QLatin1Char(':') + it.key();
        }
        sql::Consulta q(*con_,
                        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabela, nomes.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", "))));
        for (auto it = linha.cbegin(); it != linha.cend(); ++it)
            q.DefineVariante(it.key(), it.value());
        q.Executa();
    }
}

QStringList TestDatabase::ChavePrimaria(const QString& tabela)
{
    sql::Consulta q(*con_,
                    QStringLiteral("SELECT TRIM(s.RDB$FIELD_NAME) AS CAMPO FROM RDB$RELATION_CONSTRAINTS c "
                                   "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                                   "WHERE c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND c.RDB$RELATION_NAME = :TABELA "
                                   "ORDER BY s.RDB$FIELD_POSITION"));
    // Firebird stores unquoted names in upper case, so the catalogue is searched that way. An
    // unknown table gives an empty list, just like one without a key.
    q.DefineTexto(QStringLiteral("TABELA"), tabela.toUpper());
    q.Abre();
    QStringList r;
    for (; !q.Eof(); q.Proximo())
        r << q.CampoPorNome(QStringLiteral("CAMPO")).Texto();
    return r;
}

TestDatabase::Lidas TestDatabase::Le(const QString& tabela, const QStringList& colunas)
{
    VerificaNome(tabela);
    for (const QString& c : colunas)
        VerificaNome(c);
    const QStringList chave = ChavePrimaria(tabela);
    // Without a key the row order would be undefined and comparisons could fail at random.
    if (chave.isEmpty())
        throw std::invalid_argument(("no primary key: " + tabela).toStdString());
    sql::Consulta q(*con_, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                               .arg(colunas.join(QStringLiteral(", ")), tabela, chave.join(QStringLiteral(", "))));
    q.Abre();
    Lidas r;
    for (; !q.Eof(); q.Proximo()) {
        std::vector<std::string> linha;
        for (const QString& c : colunas)
            linha.push_back(q.CampoPorNome(c).Texto().toStdString());
        r.push_back(std::move(linha));
    }
    return r;
}
