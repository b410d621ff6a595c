#include "core/config/forms/TextoCp1252.h"

#include "core/config/Mensagem.h"
#include "platform/CodePage.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

#include <utility>

namespace {

QString SelecaoDoSistema()
{
    QClipboard* area = QGuiApplication::clipboard();
    return area->supportsSelection() ? area->text(QClipboard::Selection) : QString();
}

LeitorSelecao leitorSelecao = SelecaoDoSistema;

// A box that takes text (not the whole window, nor a button).
bool TomaTexto(QObject* alvo)
{
    return alvo->isWidgetType() && static_cast<QWidget*>(alvo)->testAttribute(Qt::WA_InputMethodEnabled)
           && QGuiApplication::clipboard();
}

QString TextoDoEvento(QObject* alvo, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // A paste only reaches a box that takes text; elsewhere the keys mean nothing.
        if (tecla->matches(QKeySequence::Paste) && TomaTexto(alvo))
            return QGuiApplication::clipboard()->text();
        return tecla->text();
    }
    // The middle button pastes the window system's selection where it is released.
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(evento)->button() == Qt::MiddleButton && TomaTexto(alvo))
            return leitorSelecao();
        return {};
    case QEvent::InputMethod:
        return static_cast<QInputMethodEvent*>(evento)->commitString();
    case QEvent::Drop: {
        const QMimeData* dados = static_cast<QDropEvent*>(evento)->mimeData();
        return dados ? dados->text() : QString();
    }
    default:
        return {};
    }
}

} // namespace

LeitorSelecao DefineLeitorSelecao(LeitorSelecao leitor)
{
    return std::exchange(leitorSelecao, leitor ? leitor : SelecaoDoSistema);
}

bool RecusaTextoForaCp1252(QObject* alvo, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::InputMethod && tipo != QEvent::Drop
        && tipo != QEvent::MouseButtonRelease)
        return false;
    const QString texto = TextoDoEvento(alvo, evento);
    try {
        plataforma::ParaCp1252(texto);
        return false;
    } catch (const plataforma::ErroCodePage& e) {
        evento->ignore();
        MostraMensagem(QStringLiteral("Caractere não permitido: o banco de dados não o aceita.\r")
                           + QString::fromUtf8(e.what()) + QLatin1Char('.'),
                       mtAlerta);
        return true;
    }
}
