#pragma once
// A till database for one test: a fresh copy, in its own temporary folder, of a template
// built from schema/ once per test binary (the template is closed, so copying it is safe).
// Opened embedded; the file goes with the object. On a server (two processes sharing one
// database) it is made from schema/ there instead, and dropped with the object.
#include "data/firebird/Conexao.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TestDatabase {
public:
    enum class Dados { Vazio, Demo };
    using Linha = QVariantMap; // column -> value (QString, double, int, QDate, QDateTime, QByteArray, null)
    using Lidas = std::vector<std::vector<std::string>>; // rows of texts, UTF-8 for readable failures

    explicit TestDatabase(Dados dados = Dados::Vazio);
    explicit TestDatabase(const sql::ParametrosConexao& servidor);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    sql::Conexao& con() { return *con_; }
    const QString& Caminho() const { return caminho_; }
    sql::ParametrosConexao Parametros() const;
    std::unique_ptr<sql::Conexao> OutraConexao() const;
    // Detaches: an embedded database admits one process at a time, so another program
    // (isql) reads the file only after this. The file stays until the object goes.
    void Fecha() { con_.reset(); }

    // One INSERT per row, values bound by their type.
    void Insere(const QString& tabela, const std::vector<Linha>& linhas);
    // The columns of every row, ordered by the table's primary key, read as texts.
    Lidas Le(const QString& tabela, const QStringList& colunas);

    static QString PastaSchema();
    // How many templates this binary has built (one, once any fixture was made).
    static int TemplatesConstruidos();

private:
    QStringList ChavePrimaria(const QString& tabela);

    QTemporaryDir dir_;
    QString caminho_;
    std::optional<sql::ParametrosConexao> servidor_;
    std::unique_ptr<sql::Conexao> con_;
};
