#pragma once
// The statements of screens above the data module (IConsultaSql) on a Firebird attachment.
#include "core/interfaces/ConsultaSql.h"

class TConsultaSqlFirebird : public IConsultaSql {
public:
    explicit TConsultaSqlFirebird(TConexaoSql& conexao) : conexao_(conexao) {}
    TLinhasSql Abre(const QString& sql, const QVariantMap& parametros = {}) override;
    int Executa(const QString& sql, const QVariantMap& parametros = {}) override;

private:
    TConexaoSql& conexao_;
};

// What RegistraFabricas hands to DefineConsultaSql.
std::unique_ptr<IConsultaSql> CriaConsultaSqlFirebird(TConexaoSql& conexao);
