#include "platform/SingleInstance.h"

#include "platform/BaseFolder.h"

namespace plataforma {

InstanciaUnica::InstanciaUnica(const QString& caminho)
    : caminho_(caminho.isEmpty() ? CaminhoBase(QStringLiteral("Vorpane.lock")) : caminho)
    , trava_(std::make_unique<QLockFile>(caminho_))
{
    // Age alone never makes the lock stale: a till runs for days. Only a holder that is
    // no longer running frees it.
    trava_->setStaleLockTime(0);
}

InstanciaUnica::~InstanciaUnica() = default;

bool InstanciaUnica::Adquire()
{
    return trava_->isLocked() || trava_->tryLock(0);
}

bool InstanciaUnica::Adquirida() const
{
    return trava_->isLocked();
}

} // namespace plataforma
