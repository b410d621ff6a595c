#include "platform/SingleInstance.h"

#include "platform/BaseFolder.h"

namespace plataforma {

InstanciaUnica::InstanciaUnica(const QString& caminho)
    : caminho_(caminho.isEmpty() ? CaminhoBase(QStringLiteral("Vorpane.lock")) : caminho),
      trava_(std::make_unique<QLockFile>(caminho_))
{
    // Age alone never makes the lock stale: a till runs for days. Only a holder that is
    // no longer running frees it.
    trava_->setStaleLockTime(0);
}

InstanciaUnica::~InstanciaUnica() = default;

bool InstanciaUnica::Adquire()
{
    if (trava_->isLocked() || trava_->tryLock(0))
        return true;
    if (trava_->error() == QLockFile::LockFailedError)
        return false;
    throw ErroInstancia(QStringLiteral("Não foi possível criar o arquivo de trava \"%1\"").arg(caminho_).toStdString());
}

bool InstanciaUnica::Adquirida() const
{
    return trava_->isLocked();
}

} // namespace plataforma
