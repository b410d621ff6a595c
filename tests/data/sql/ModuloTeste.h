#pragma once
// A data module over a fresh till database (with the marker "LOCAL"), with the settings
// object and the sale controller installed in the context for the test's lifetime. The
// settings point [CONEXAO] at the database; a test changes them before Cria().
#include "core/config/Contexto.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "data/sql/uDmFireBird.h"

#include "harness/BancoTeste.h"
#include "harness/BaseFolder.h"
#include "harness/TestDatabase.h"

#include <QtCore/QStringList>

namespace sql::teste {

// Rows read back from a test database, as the tests compare them.
using Linhas = TestDatabase::Lidas;

// A marker that tells which database a statement ran on: the table MARCA with one row
// and the procedure ORIGEM_BANCO that answers it.
inline void CriaMarca(Conexao& c, const QString& marca)
{
    c.ExecutaDireto(QStringLiteral("CREATE TABLE MARCA (ORIGEM VARCHAR(20), N INTEGER)"));
    c.ExecutaDireto(QStringLiteral("CREATE PROCEDURE ORIGEM_BANCO RETURNS (ORIGEM VARCHAR(20)) AS "
                                   "BEGIN SELECT FIRST 1 ORIGEM FROM MARCA INTO :ORIGEM; END"));
    Consulta q(c, QStringLiteral("insert into MARCA (ORIGEM) values (:ORIGEM)"));
    q.DefineTexto(QStringLiteral("ORIGEM"), marca);
    q.Executa();
}

// The ORIGEM of the first MARCA row that a select of it answers ("" for none).
inline QString Marca(Consulta& selectMarca)
{
    selectMarca.Abre();
    return selectMarca.Eof() ? QString() : selectMarca.CampoPorNome(QStringLiteral("ORIGEM")).Texto();
}

inline QString Marca(Conexao& c)
{
    Consulta q(c, QStringLiteral("select ORIGEM from MARCA"));
    return Marca(q);
}

class ContextoModulo {
public:
    ContextoModulo()
    {
        Contexto().InstalaParamsEcf(std::make_unique<TParamsEcf>());
        Contexto().InstalaControlePDV(std::make_unique<TControlePDV>());
        EsqueceTermino();
        receptorAnterior_ = DefineReceptorTermino([this] { ++pedidosTermino; });
    }
    ~ContextoModulo()
    {
        DefineReceptorTermino(std::move(receptorAnterior_));
        EsqueceTermino();
        Contexto().InstalaControlePDV(nullptr);
        Contexto().InstalaParamsEcf(nullptr);
    }
    ContextoModulo(const ContextoModulo&) = delete;
    ContextoModulo& operator=(const ContextoModulo&) = delete;

    TParamsEcf& params() const { return *ParamsEcf(); }
    int pedidosTermino = 0; // requests to end the program, in place of leaving the event loop

private:
    TempBaseFolder pasta_; // the settings read an empty VorpaneECF.Ini from it
    ReceptorTermino receptorAnterior_;
};

class ModuloTeste {
public:
    ModuloTeste()
    {
        CriaMarca(banco.con(), QStringLiteral("LOCAL"));
        contexto.params().Conexao.CAMINHO = banco.Caminho();
        contexto.params().Conexao.USER = QStringLiteral("SYSDBA");
    }
    TParamsEcf& params() const { return contexto.params(); }
    void Cria()
    {
        dm.DefineSondaServidor([this](const QString& host, const plataforma::OpcoesPing& o) {
            sondados << QStringLiteral("%1:%2").arg(host).arg(o.portaTcp);
            return sondaResponde;
        });
        dm.Create();
    }

    TestDatabase banco;
    ContextoModulo contexto;
    TDmFireBird dm;
    bool sondaResponde = false;
    QStringList sondados; // "host:port" of every probe
};

} // namespace sql::teste
