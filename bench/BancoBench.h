#pragma once
// What a benchmark over the till database needs: a database made from schema/ in a
// temporary folder (the base folder too), the context objects the data module reads, and
// a data module that takes the settings the benchmark sets instead of the parameter tables.
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "data/firebird/CriadorBanco.h"
#include "data/sql/uDmFireBird.h"
#include "platform/BaseFolder.h"

#include <QtCore/QTemporaryDir>

namespace bench {

class DmSemParametros : public TDmFireBird {
public:
    void CarregaParametros(TParamsEcf&) override {}
};

inline sql::ParametrosConexao CriaBanco(const QTemporaryDir& pasta)
{
    plataforma::DefinePastaBase(pasta.path());
    sql::ParametrosConexao p;
    p.caminho = pasta.filePath(QStringLiteral("bench.fdb"));
    p.usuario = QStringLiteral("SYSDBA");
    sql::CriaBancoVorpane(p, QStringLiteral(VORPANE_PASTA_SCHEMA), false);
    return p;
}

// Company 01 on the database; the printer is the demonstration one.
inline TParamsEcf& InstalaContexto(const sql::ParametrosConexao& p)
{
    Contexto().InstalaParamsEcf(std::make_unique<TParamsEcf>());
    Contexto().InstalaControlePDV(std::make_unique<TControlePDV>());
    Contexto().InstalaImpressoraFiscal(std::make_unique<TZuvImp>());
    TParamsEcf& params = *ParamsEcf();
    params.Conexao.CAMINHO = p.caminho;
    params.Conexao.USER = p.usuario;
    params.LocalConfig.CODEMPRESA = QStringLiteral("01");
    return params;
}

} // namespace bench
