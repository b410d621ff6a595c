#include "core/config/forms/TituloInteiro.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QWidget>

namespace {
// Room the window manager's title bar takes beside the caption: the window's icon and its
// three buttons.
constexpr int kBotoesDaMoldura = 120;
} // namespace

void MantemTituloInteiro(QWidget* janela)
{
    QFont negrito = janela->font();
    negrito.setBold(true);
    const int largura = QFontMetrics(negrito).horizontalAdvance(janela->windowTitle()) + kBotoesDaMoldura;
    janela->setMinimumWidth(qMax(janela->minimumWidth(), largura));
}
