#include "core/Contexto.h"

#include "core/Relogio.h"

// Complete types of the owned objects, needed where their unique_ptrs are destroyed.
#include "core/classFuncoesVorpane.h"
#include "core/classParamEcf.h"

TContexto::TContexto() : relogioSistema_(std::make_unique<TRelogioSistema>()) {}

TContexto::~TContexto()
{
    Libera();
}

const IClock& TContexto::relogio() const
{
    return relogio_ ? *relogio_ : *relogioSistema_;
}

void TContexto::InstalaRelogio(std::unique_ptr<IClock> relogio)
{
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

void TContexto::Libera()
{
    while (!liberacao_.empty()) {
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
