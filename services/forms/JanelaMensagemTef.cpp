#include "services/forms/JanelaMensagemTef.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace {

constexpr int kMargem = 16;
constexpr int kLarguraMinima = 300;
constexpr int kAlturaMinima = 130;

// The timer that calls back into the client belongs to the window, so the window is let
// go after the callback has returned, never from inside it. Its timer is stopped and cut
// from the client at once: the client that let the window go may be gone before the
// window's deferred deletion, and a timeout then would call into it.
class TJanela : public IJanelaMensagemTef {
public:
    TJanela(QWidget* janela, QTimer* temporizador) : janela_(janela), temporizador_(temporizador) {}
    ~TJanela() override
    {
        if (temporizador_) {
            temporizador_->stop();
            QObject::disconnect(temporizador_, &QTimer::timeout, nullptr, nullptr);
        }
        if (!janela_)
            return;
        janela_->hide();
        janela_->deleteLater();
    }

private:
    QPointer<QWidget> janela_;
    QPointer<QTimer> temporizador_;
};

QWidget* CriaJanela(const QStringList& rotulos)
{
    // A window manager keeps the till's full-screen window, while it or one of its dialogs has
    // the focus, above every window kept "on top", and sorts the till's dialogs again each time
    // one closes: the window stays out of its hands, over all the windows it manages, as it
    // would on a display without one.
    auto* janela = new QWidget(nullptr, Qt::Window | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint
                                            | Qt::WindowStaysOnTopHint);
    janela->setObjectName(QStringLiteral("FMensagemTef"));
    janela->setAttribute(Qt::WA_ShowWithoutActivating);
    // No window manager frames it: without a border of its own it would melt into the dialog
    // under it, as the till's dialogs would on a display without one.
    janela->setAttribute(Qt::WA_StyledBackground);
    janela->setStyleSheet(QStringLiteral("#FMensagemTef { border: 2px solid #102a43; }"));
    janela->setWindowTitle(QStringLiteral("Informação"));
    int largura = kLarguraMinima;
    int altura = kAlturaMinima;
    for (int i = 0; i < 4; ++i) {
        auto* rotulo = new QLabel(rotulos.value(i), janela);
        rotulo->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        QFont fonte = rotulo->font();
        fonte.setBold(true);
        rotulo->setFont(fonte);
        // The window is disabled, yet its text must read as plainly as an enabled one's. Each
        // label gets it: under the till's style sheet a label takes no palette from its window.
        QPalette paleta = rotulo->palette();
        paleta.setColor(QPalette::Disabled, QPalette::WindowText, paleta.color(QPalette::Active, QPalette::WindowText));
        rotulo->setPalette(paleta);
        rotulo->adjustSize();
        rotulo->move(kMargem, kMargem + 20 * i);
        largura = std::max(largura, rotulo->geometry().right() + kMargem);
        altura = std::max(altura, rotulo->geometry().bottom() + kMargem);
    }
    janela->setFixedSize(largura, altura);
    janela->setEnabled(false);
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        janela->move(tela->availableGeometry().center() - janela->rect().center());
    return janela;
}

} // namespace

std::unique_ptr<IJanelaMensagemTef> AbreFormMensagemTef(const QStringList& rotulos, int intervaloMs,
                                                        std::function<void()> expira)
{
    QWidget* janela = CriaJanela(rotulos);
    auto* temporizador = new QTimer(janela);
    temporizador->setObjectName(QStringLiteral("TimerMensagem"));
    temporizador->setSingleShot(true);
    temporizador->setInterval(intervaloMs);
    QObject::connect(temporizador, &QTimer::timeout, janela, [expira = std::move(expira)] { expira(); });
    janela->show();
    QCoreApplication::processEvents();
    janela->raise();
    temporizador->start();
    return std::make_unique<TJanela>(janela, temporizador);
}

void RegistraJanelaMensagemTef()
{
    DefineAberturaJanelaMensagemTef(AbreFormMensagemTef);
}
