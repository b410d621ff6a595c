/*
 * Gives a test a bare printer and a database module installed in the context that Contexto()
 * reaches, and takes them out again afterwards. SetUp first points the shared parameters at the
 * test's own database, then creates the module, and writes the key file last. Tests that need the
 * company's row call Filial() themselves before they read.
 */
#pragma once
// The data module over a fresh till database of company "01", a bare printer, and the EAD
// key in the base folder: what the fiscal files need to be written from real rows.
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "data/sql/ModuloTeste.h"
#include "harness/ChaveEad.h"
#include "platform/BaseFolder.h"

#include <gtest/gtest.h>

class ModuloFiscal : public ::testing::Test {
protected:
    // With this override empty, a call to load the parameters cannot replace the values SetUp
    // wrote by hand.
    class DmSemParametros : public TDmFireBird {
    public:
        void CarregaParametros(TParamsEcf&) override {}
    };

    void SetUp() override
    {
        TParamsEcf& p = contexto_.params();
        p.Conexao.CAMINHO = banco_.Caminho();
        p.Conexao.USER = QStringLiteral("SYSDBA");
        p.LocalConfig.CODEMPRESA = QStringLiteral("01");
        p.LocalConfig.NDECIMAISVALOR = 2;
        p.LocalConfig.NDECIMAISQUANT = 3;
        Contexto().InstalaImpressoraFiscal(std::make_unique<TZuvImp>());
        auto dm = std::make_unique<DmSemParametros>();
        dm->Create();
        Contexto().InstalaDmPdvFisc(std::move(dm));
        CriaChaveEad(Chave());
    }
    void TearDown() override
    {
        // The context holds both objects, not the fixture, so they are taken out here, while
        // banco_ and contexto_ still exist.
        Contexto().InstalaDmPdvFisc(nullptr);
        Contexto().InstalaImpressoraFiscal(nullptr);
    }

    static QString Chave() { return plataforma::CaminhoBase(QStringLiteral("priv_key.pem")); }
    void Filial()
    {
        // CodEmpresa has to equal the CODEMPRESA set in SetUp.
        banco_.Insere(QStringLiteral("Filiais"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                   {QStringLiteral("Cgc"), QStringLiteral("12.345.678/0001-90")},
                                                   {QStringLiteral("RazaoSocial"), QStringLiteral("MERCADO EXEMPLO")},
                                                   {QStringLiteral("InscEst"), QStringLiteral("123.456.789.110")},
                                                   {QStringLiteral("InscMunicipal"), QStringLiteral("778899")}}});
    }

    TestDatabase banco_;
    sql::teste::ContextoModulo contexto_;
};
