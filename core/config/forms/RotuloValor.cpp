#include "core/config/forms/RotuloValor.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>

TRotuloValor::TRotuloValor(QWidget* parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QFont TRotuloValor::FonteQueCabe(const QString& texto, QFont fonte, int largura)
{
    if (texto.isEmpty() || largura <= 0)
        return fonte;
    // Pixel sizes are exact for every font; a point size rounds through the screen's dpi.
    const int inicial = QFontInfo(fonte).pixelSize();
    for (int pixels = inicial; pixels > 1; --pixels) {
        fonte.setPixelSize(pixels);
        if (QFontMetrics(fonte).horizontalAdvance(texto) <= largura)
            return fonte;
    }
    fonte.setPixelSize(1);
    return fonte;
}

QFont TRotuloValor::FontePintada() const
{
    return FonteQueCabe(text(), font(), contentsRect().width() - 2 * margin());
}

// Only the height matters to the layout: the width is whatever the figure is given.
QSize TRotuloValor::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void TRotuloValor::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    drawFrame(&pintor);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (text().isEmpty() || area.width() <= 0)
        return;
    pintor.setFont(FontePintada());
    pintor.setPen(palette().color(foregroundRole()));
    pintor.drawText(area, int(alignment()), text());
}
