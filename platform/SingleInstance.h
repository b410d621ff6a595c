#pragma once
// One till program per base folder. The lock is a file in the base folder holding the
// owner's process id, so a lock left by a crashed or killed program is taken over.
#include <QtCore/QLockFile>
#include <QtCore/QString>
#include <memory>
#include <stdexcept>

namespace plataforma {

// The lock file cannot be created at all (missing or unwritable folder): not the same as
// "another till is running", and not to be reported as such.
class ErroInstancia : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InstanciaUnica {
public:
    // The lock file; by default "Vorpane.lock" in the base folder.
    explicit InstanciaUnica(const QString& caminho = {});
    ~InstanciaUnica(); // releases the lock when held

    // True when this process now holds the lock (or already did); false while another
    // live process holds it. Raises ErroInstancia when the lock file cannot be made.
    bool Adquire();
    bool Adquirida() const;
    const QString& Caminho() const { return caminho_; }

private:
    QString caminho_;
    std::unique_ptr<QLockFile> trava_;
};

} // namespace plataforma
