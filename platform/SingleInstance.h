#pragma once
// One till program per base folder. The lock is a file in the base folder holding the
// owner's process id, so a lock left by a crashed or killed program is taken over.
#include <QtCore/QLockFile>
#include <QtCore/QString>
#include <memory>

namespace plataforma {

class InstanciaUnica {
public:
    // The lock file; by default "Vorpane.lock" in the base folder.
    explicit InstanciaUnica(const QString& caminho = {});
    ~InstanciaUnica(); // releases the lock when held

    // True when this process now holds the lock (or already did); false while another
    // live process holds it.
    bool Adquire();
    bool Adquirida() const;
    const QString& Caminho() const { return caminho_; }

private:
    QString caminho_;
    std::unique_ptr<QLockFile> trava_;
};

} // namespace plataforma
