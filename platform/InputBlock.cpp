#include "platform/InputBlock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

namespace plataforma {
namespace {

constexpr const char* propriedadeIsenta = "vorpaneIsentoBloqueio";

bool EhEntrada(QEvent::Type tipo)
{
    switch (tipo) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

BloqueioEntrada::BloqueioEntrada()
{
    QCoreApplication::instance()->installEventFilter(this);
}

BloqueioEntrada::~BloqueioEntrada()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void BloqueioEntrada::Isenta(QObject* janela, bool isenta)
{
    janela->setProperty(propriedadeIsenta, isenta ? QVariant(true) : QVariant());
}

bool BloqueioEntrada::Isento(const QObject* objeto)
{
    for (; objeto; objeto = objeto->parent()) {
        if (objeto->property(propriedadeIsenta).toBool())
            return true;
    }
    return false;
}

bool BloqueioEntrada::eventFilter(QObject* receptor, QEvent* evento)
{
    if (!bloqueado_ || !EhEntrada(evento->type()))
        return false;
    // A native window hands its input on to the widget concerned, and that second delivery
    // passes through here too; judging there lets an exempt dialog's widgets be told apart.
    if (receptor->isWindowType())
        return false;
    if (Isento(receptor))
        return false;
    evento->accept(); // a dropped shortcut override must not become a key press
    return true;
}

} // namespace plataforma
