#pragma once
// Blocks the user's keyboard and mouse for the whole program while a device command runs,
// so no key reaches a screen half-way through it. Windows marked exempt (the message
// dialog) are still served, so a question can be answered while the rest stays blocked.
#include <QtCore/QObject>
#include <atomic>

namespace plataforma {

class BloqueioEntrada : public QObject {
public:
    // Installs itself on the application object (which must exist) and removes itself on destruction.
    BloqueioEntrada();
    ~BloqueioEntrada() override;

    // Any thread may block or release; the filter runs on the user-interface thread.
    void Bloqueia(bool bloquear) { bloqueado_ = bloquear; }
    bool Bloqueado() const { return bloqueado_; }

    // `janela` and everything inside it (its children, their actions and shortcuts) keep
    // receiving input while blocked. The mark lives on the object itself.
    static void Isenta(QObject* janela, bool isenta = true);
    static bool Isento(const QObject* objeto);

protected:
    bool eventFilter(QObject* receptor, QEvent* evento) override;

private:
    std::atomic<bool> bloqueado_{false};
};

} // namespace plataforma
