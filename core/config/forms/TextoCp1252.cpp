#include "core/config/forms/TextoCp1252.h"

#include "core/config/Mensagem.h"
#include "platform/CodePage.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QWidget>

namespace {

QString TextoDoEvento(QObject* alvo, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // A paste only reaches a box that takes text; elsewhere the keys mean nothing.
        if (tecla->matches(QKeySequence::Paste) && alvo->isWidgetType()
            && static_cast<QWidget*>(alvo)->testAttribute(Qt::WA_InputMethodEnabled) && QGuiApplication::clipboard())
            return QGuiApplication::clipboard()->text();
        return tecla->text();
    }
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

bool RecusaTextoForaCp1252(QObject* alvo, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::InputMethod && tipo != QEvent::Drop)
        return false;
    const QString texto = TextoDoEvento(alvo, evento);
    try {
        plataforma::ParaCp1252(texto);
        return false;
    } catch (const plataforma::ErroCodePage& e) {
        evento->ignore();
        MostraMensagem(QStringLiteral("Caractere não permitido: o banco de dados não o aceita.\r") +
                           QString::fromUtf8(e.what()) + QLatin1Char('.'),
                       mtAlerta);
        return true;
    }
}
