#pragma once
// The searches, the grade choice, the price check and the serial dialog over the SQL data
// module on a fresh copy of the demo database, with the closing's real dialogs registered
// and a logged operator whose history level each test sets.
#include "DialogosFechamentoReais.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classOperador.h"
#include "data/firebird/Consulta.h"
#include "data/sql/uDmFireBird.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "harness/TestDatabase.h"

#include <gtest/gtest.h>

class PesquisasDemo : public ::testing::Test {
protected:
    // The settings are the test's own, not the database's.
    class DmTeste : public TDmFireBird {
    public:
        void CarregaParametros(TParamsEcf&) override {}
    };

    PesquisasDemo()
    {
        TParamsEcf& p = ambiente.params();
        p.Conexao.CAMINHO = banco.Caminho();
        p.Conexao.USER = QStringLiteral("SYSDBA");
        p.ParaFat.ControleGrade = QStringLiteral("S");
        auto dm = std::make_unique<DmTeste>();
        dm->Create();
        Contexto().InstalaDmPdvFisc(std::move(dm));
        Nivel(2);
    }
    ~PesquisasDemo() override { ExpectNoTopLevelWindow(); }

    // The logged operator's customer-history level.
    void Nivel(int nivel)
    {
        auto operador = std::make_unique<TOperador>();
        operador->SetCodigo(QStringLiteral("00001"));
        operador->SetNivelHistorico(nivel);
        ControlePDV()->SetOperador(std::move(operador));
    }
    // A write on the test's own attachment, committed at once.
    void Sql(const QString& comando) { sql::Consulta(banco.con(), comando).Executa(); }

    // The demo's printer rates, so that its products pass the product lookup.
    static QString Ini()
    {
        return SaleEnvironment::DefaultIni()
               + QStringLiteral(
                   "\n[ALIQUOTAECF]\nALIQ01=01-17,00-N-Nao\nALIQ02=02-12,00-N-Nao\nALIQ03=03-25,00-N-Nao\n");
    }

    TestDatabase banco{TestDatabase::Dados::Demo}; // outlives the data module the environment frees
    SaleEnvironment ambiente{Ini()};
    DialogosFechamentoReais dialogos;
};
