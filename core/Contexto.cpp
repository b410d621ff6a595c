/*
 * Holds the till's process-wide objects and controls how long they live. The Instala methods,
 * except the clock's, use the private template, which moves the object into its member and adds a
 * release action to liberacao_. Libera runs those actions from last to first, so an object can
 * still use the ones installed before it while it is being destroyed.
 */
#include "core/Contexto.h"

#include "core/ClassBalanca.h"
#include "core/Relogio.h"

// Complete types of the owned objects, needed where their unique_ptrs are destroyed.
#include "core/classFuncoesVorpane.h"
#include "core/classParamEcf.h"
#include "core/ClassFarmaciaPopular.h"
#include "core/ClassTef.h"
#include "core/classControlePDV.h"
#include "core/classEmpresa.h"
#include "core/classProcUnic.h"
#include "core/classProduto.h"
#include "core/classZuvImp.h"
#include "core/uDmPdvFisc.h"

TContexto::TContexto() : relogioSistema_(std::make_unique<TRelogioSistema>()) {}

TContexto::~TContexto()
{
    // Members would otherwise be destroyed in reverse order of declaration, which need not match
    // the order of installation.
    Libera();
}

const IClock& TContexto::relogio() const
{
    return relogio_ ? *relogio_ : *relogioSistema_;
}

void TContexto::InstalaRelogio(std::unique_ptr<IClock> relogio)
{
    // The clock gets no release action, so it still answers while Libera destroys the other
    // objects. Installing null brings the system clock back.
    relogio_ = std::move(relogio);
}

void TContexto::InstalaFuncoes(std::unique_ptr<TFuncoesVorpane> f)
{
    Instala(funcoes_, std::move(f));
}

void TContexto::InstalaParamsEcf(std::unique_ptr<TParamsEcf> p)
{
    Instala(paramsEcf_, std::move(p));
}

void TContexto::InstalaControlePDV(std::unique_ptr<TControlePDV> c)
{
    Instala(controlePDV_, std::move(c));
}

void TContexto::InstalaProcUnic(std::unique_ptr<TProcUnic> p)
{
    Instala(procUnic_, std::move(p));
}

void TContexto::InstalaDmPdvFisc(std::unique_ptr<TDmPdvFisc> d)
{
    Instala(dmPdvFisc_, std::move(d));
}

void TContexto::InstalaImpressoraFiscal(std::unique_ptr<TZuvImp> i)
{
    Instala(impressoraFiscal_, std::move(i));
}

void TContexto::InstalaTef(std::unique_ptr<TTef> t)
{
    Instala(tef_, std::move(t));
}

void TContexto::InstalaColProdutos(std::unique_ptr<TColProdutos> c)
{
    Instala(colProdutos_, std::move(c));
}

void TContexto::InstalaFarmaciaPopular(std::unique_ptr<TFarmaciaPopular> f)
{
    Instala(farmaciaPopular_, std::move(f));
}

void TContexto::InstalaEmpresa(std::unique_ptr<TEmpresa> e)
{
    Instala(empresa_, std::move(e));
}

void TContexto::InstalaBalanca(std::unique_ptr<TBalanca> b)
{
    Instala(balanca_, std::move(b));
}

void TContexto::Libera()
{
    while (!liberacao_.empty()) {
        // The action leaves the list before it runs, so a nested call to Libera goes on with the
        // remaining ones instead of repeating it.
        auto libera = std::move(liberacao_.back());
        liberacao_.pop_back();
        libera();
    }
}

TContexto& Contexto()
{
    static TContexto contexto;
    return contexto;
}
