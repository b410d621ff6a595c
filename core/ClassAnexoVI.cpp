/*
 * Fills the identification record R01 as a TAnexoVI is built, joining the branch's registration
 * numbers with the software house's data and the application's version and MD5 from the till's
 * settings.
 */
#include "core/ClassAnexoVI.h"

#include "core/Contexto.h"
#include "core/classEmpresa.h"
#include "core/classParamEcf.h"
#include "core/uDmPdvFisc.h"

void TR01::PreencheIdentificacao(const TParamDadosAplicativo& aplicativo, const TFilial* filial)
{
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
    // Without settings R01 stays as constructed; without a database interface or a branch, just
    // the two user fields are left unfilled.
    if (!ParamsEcf())
        return;
    const auto filial = DmPdvFisc() ? DmPdvFisc()->BuscaFilial() : nullptr;
    R01->PreencheIdentificacao(ParamsEcf()->DadosAplicativo, filial.get());
}
