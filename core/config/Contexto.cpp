/*
 * Holds the single context and frees its objects last installed first; the clocks are outside that
 * list, so they still answer while Libera runs.
 */
#include "core/config/Contexto.h"

#include "core/config/Relogio.h"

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

void TContexto::Libera()
{
    while (!liberacao_.empty()) {
        // Taken off the list before running, so a nested Libera cannot run it twice.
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
