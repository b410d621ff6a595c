#pragma once
// Statements of their own that screens above the data module run on one of its
// connections (the customer history): SQL with named parameters in, rows out, with no
// database handle held by the caller. The SQL back end registers how it is made; the
// table-file back end has no connection, so NovaConsultaSql answers null there.
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>

class TConexaoSql;

// The rows a select answered, every one fetched, its columns by name (any case).
struct TLinhasSql {
    QStringList campos;
    QList<QVariantList> linhas;

    int NumLinhas() const { return int(linhas.size()); }
    bool Vazia() const { return linhas.isEmpty(); }
    bool TemCampo(const QString& campo) const { return Coluna(campo) >= 0; }
    int Coluna(const QString& campo) const;
    // Null for a row or column that is not there.
    QVariant Valor(int linha, const QString& campo) const;
};

class IConsultaSql {
public:
    virtual ~IConsultaSql() = default;
    // Values by parameter name: QString, QDate, double, integers; an invalid QVariant binds
    // null. A database failure raises std::runtime_error with the database's text.
    virtual TLinhasSql Abre(const QString& sql, const QVariantMap& parametros = {}) = 0;
    virtual int Executa(const QString& sql, const QVariantMap& parametros = {}) = 0;
};

using CriaConsultaSql = std::function<std::unique_ptr<IConsultaSql>(TConexaoSql& conexao)>;
CriaConsultaSql DefineConsultaSql(CriaConsultaSql cria); // the one it replaces
// Null without a connection or without a registered back end.
std::unique_ptr<IConsultaSql> NovaConsultaSql(TConexaoSql* conexao);
