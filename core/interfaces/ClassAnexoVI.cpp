/*
 * Fills the identification record R01 as a register is created: the constructor takes settings and
 * branch from the context and hands them to PreencheIdentificacao.
 */
#include "core/interfaces/ClassAnexoVI.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEmpresa.h"

void TR01::PreencheIdentificacao(const TParamDadosAplicativo& aplicativo, const TFilial* filial)
{
    // Without a branch the shop's two fields keep their values, and the rest is still filled.
    if (filial) {
        CnpjUsuario = filial->GetCGC();
        InscEstUsuario = filial->GetInscEst();
    }
    const TDadosSoftwareHouse softwareHouse(aplicativo);
    CnpjSoftwareHouse = softwareHouse.GetCnpj();
    InscEstSoftwareHouse = softwareHouse.GetInscEstadual();
    InscMunicipalSoftwareHouse = softwareHouse.GetInscMunicipal();
    RazaoSocialSoftwareHouse = softwareHouse.GetRazaoSocial();
    NomeAplicativo = QStringLiteral("VorpaneECF");
    VersaoAplicativo = aplicativo.VERSAO;
    Md5Aplicativo = aplicativo.MD5;
}

TAnexoVI::TAnexoVI()
{
    // Without settings the register is still built, with R01 unidentified.
    if (!ParamsEcf())
        return;
    const auto filial = DmPdvFisc() ? DmPdvFisc()->BuscaFilial() : nullptr;
    R01->PreencheIdentificacao(ParamsEcf()->DadosAplicativo, filial.get());
}
