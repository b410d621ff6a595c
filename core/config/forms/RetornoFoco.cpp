#include "core/config/forms/RetornoFoco.h"

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace {

bool EhDialogo(const QObject* alvo)
{
    if (!alvo->isWidgetType())
        return false;
    const auto* w = static_cast<const QWidget*>(alvo);
    return w->isWindow() && (qobject_cast<const QDialog*>(w) || w->windowType() == Qt::Dialog);
}

} // namespace

void TRetornoFoco::Instala()
{
    if (qApp->findChild<TRetornoFoco*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new TRetornoFoco(qApp));
}

QPoint TRetornoFoco::Centro(const QWidget* janela, const QWidget* abridor)
{
    QRect base = abridor ? abridor->frameGeometry() : QRect();
    // Under some window managers the frame is read before it is sized (a frame of one
    // pixel): the window's own area is then the place to centre on.
    if (abridor && !base.contains(abridor->geometry()))
        base = abridor->geometry();
    const QScreen* tela = abridor ? abridor->screen() : QGuiApplication::primaryScreen();
    // Kept where the operator looks: the opener's screen, or the opener where it is larger.
    const QRect limite = tela ? tela->availableGeometry().united(base) : base;
    const QRect alvo = base.isValid() ? base : limite;
    const QSize tamanho = janela->frameGeometry().size();
    QPoint canto = alvo.center() - QPoint(tamanho.width() / 2, tamanho.height() / 2);
    if (limite.isValid()) {
        canto.setX(std::clamp(canto.x(), limite.left(), std::max(limite.left(), limite.right() + 1 - tamanho.width())));
        canto.setY(std::clamp(canto.y(), limite.top(), std::max(limite.top(), limite.bottom() + 1 - tamanho.height())));
    }
    return canto;
}

bool TRetornoFoco::eventFilter(QObject* alvo, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if ((tipo == QEvent::Show || tipo == QEvent::Hide) && EhDialogo(alvo)) {
        auto* dialogo = static_cast<QWidget*>(alvo);
        if (tipo == QEvent::Show)
            AoMostrar(dialogo);
        else
            AoEsconder(dialogo);
    }
    return false;
}

void TRetornoFoco::AoMostrar(QWidget* dialogo)
{
    QWidget* abridor = dialogo->parentWidget() ? dialogo->parentWidget()->window() : QApplication::activeWindow();
    if (abridor == dialogo || (abridor && !abridor->isVisible()))
        abridor = nullptr;
    abridores_.insert(dialogo, abridor);
    dialogo->move(Centro(dialogo, abridor));
}

// Once the dialog's own loop has returned and its caller has put the focus where it wants
// it, the window the operator works in now (a modal dialog still open, else the opener)
// becomes the active window again.
void TRetornoFoco::AoEsconder(QWidget* dialogo)
{
    QPointer<QWidget> abridor = abridores_.take(dialogo);
    QTimer::singleShot(0, this, [abridor] {
        QWidget* destino = QApplication::activeModalWidget();
        if (!destino || !destino->isVisible())
            destino = abridor && abridor->isVisible() ? abridor.data() : nullptr;
        if (!destino) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !w->isMinimized() && w->windowType() == Qt::Window) {
                    destino = w;
                    break;
                }
        }
        QWidget* ativa = QApplication::activeWindow();
        if (!destino || (ativa && ativa != destino && ativa->isVisible()))
            return;
        destino->activateWindow();
        if (QWidget* foco = destino->focusWidget())
            foco->setFocus(Qt::ActiveWindowFocusReason);
    });
}
