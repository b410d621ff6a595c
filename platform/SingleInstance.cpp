#include "platform/SingleInstance.h"

#include "platform/BaseFolder.h"
#include "platform/CausaSistema.h"

#include <QtCore/QFileInfo>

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
    // The lock file tells no reason: a write of our own in its folder finds it (a full disk,
    // a folder the program may not write).
    const QString causa = CausaGravacaoPasta(QFileInfo(caminho_).absolutePath());
    const QString texto = QStringLiteral("Não foi possível criar o arquivo de trava \"%1\"").arg(caminho_);
    throw ErroInstancia((causa.isEmpty() ? texto : texto + QStringLiteral(": ") + causa).toStdString());
}

bool InstanciaUnica::Adquirida() const
{
    return trava_->isLocked();
}

} // namespace plataforma
