#include "core/config/forms/TeclasAntecipadas.h"

#include "core/config/forms/HoraServidorX.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

namespace {

constexpr int kEsperaHoraX = 2000; // ms

const QEvent::Type kMarcaFila = static_cast<QEvent::Type>(QEvent::registerEventType());

class MarcaFila : public QEvent {
public:
    explicit MarcaFila(int vez) : QEvent(kMarcaFila), vez(vez) {}
    const int vez;
};

} // namespace

TTeclasAntecipadas::TTeclasAntecipadas(QWidget* janela) : QObject(janela), janela_(janela)
{
    janela_->installEventFilter(this);
}

bool TTeclasAntecipadas::Antecipada(const QKeyEvent& tecla) const
{
    if (tecla.isAutoRepeat() || !marcaFila_ || esperaHoraX_)
        return true;
    // A key the program made itself carries no stamp: the queue's mark judged it.
    return temHoraX_ && tecla.timestamp() != 0 && !DepoisDaHoraX(static_cast<uint32_t>(tecla.timestamp()), horaX_);
}

bool TTeclasAntecipadas::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == janela_ && evento->type() == QEvent::Show)
        Mostrada();
    else if (evento->type() == QEvent::Expose && alvo == janela_->windowHandle()
             && janela_->windowHandle()->isExposed())
        Exposta();
    return false;
}

bool TTeclasAntecipadas::event(QEvent* evento)
{
    if (evento->type() != kMarcaFila)
        return QObject::event(evento);
    if (static_cast<MarcaFila*>(evento)->vez == vez_)
        marcaFila_ = true;
    return true;
}

void TTeclasAntecipadas::Mostrada()
{
    ++vez_;
    marcaFila_ = false;
    temHoraX_ = false;
    esperaHoraX_ = NoServidorX();
    QCoreApplication::postEvent(this, new MarcaFila(vez_));
    if (QWindow* nativa = janela_->windowHandle()) {
        nativa->removeEventFilter(this);
        nativa->installEventFilter(this);
    }
}

void TTeclasAntecipadas::Exposta()
{
    if (!esperaHoraX_ || pedida_ == vez_)
        return;
    pedida_ = vez_;
    // Asked once the exposure is handled, when the window has been painted.
    QMetaObject::invokeMethod(
        this,
        [this, vez = vez_] {
            if (vez != vez_)
                return;
            const QPointer<TTeclasAntecipadas> guarda(this);
            const bool pedida = PedeHoraServidorX(janela_->windowHandle(), [guarda, vez](uint32_t hora) {
                if (!guarda || guarda->vez_ != vez)
                    return;
                guarda->horaX_ = hora;
                guarda->temHoraX_ = true;
                guarda->esperaHoraX_ = false;
            });
            // No answer to wait for: the queue's mark alone judges.
            if (!pedida) {
                esperaHoraX_ = false;
                return;
            }
            // A box that no key could ever answer would hold the till: should the server's
            // answer not come, the queue's mark alone judges after a while.
            QTimer::singleShot(kEsperaHoraX, this, [this, vez] {
                if (vez == vez_)
                    esperaHoraX_ = false;
            });
        },
        Qt::QueuedConnection);
}
