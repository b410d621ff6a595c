/*
 * Draws the nozzle icon in code: the status picks a colour, Desenha() paints the shape in it on a
 * transparent pixmap, and the result is wrapped in a QIcon. Each call paints a new picture, and
 * needs a running QGuiApplication because of QPixmap.
 */
#include "fuel/forms/GlifosBico.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

namespace {

QColor CorDoGlifo(BotoesBicos::Glifo glifo)
{
    switch (glifo) {
    case BotoesBicos::glFalha:
        return QColor(0x80, 0x80, 0x80);
    case BotoesBicos::glLivre:
        return QColor(0x00, 0xA0, 0x00);
    case BotoesBicos::glBloqueado:
        return QColor(0xD0, 0x00, 0x00);
    case BotoesBicos::glAbastecendo:
        return QColor(0xFF, 0x8C, 0x00);
    case BotoesBicos::glSolicitaLiberacao:
        return QColor(0x66, 0xCC, 0xFF);
    case BotoesBicos::glConcluido:
        return QColor(0x00, 0x00, 0x8B);
    }
    // Reached only by a value outside the cases above.
    return Qt::gray;
}

// A nozzle seen from the side: the grip with its trigger guard, the body and the spout
// bending down, on a 32 × 32 grid.
QPixmap Desenha(const QColor& cor)
{
    QPixmap imagem(32, 32);
    // A new QPixmap has undefined contents, so it is cleared before the painter starts.
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is a darker shade of the fill: a factor of 160 divides the brightness by 1.6, so
    // green 160 becomes 100.
    p.setPen(QPen(cor.darker(160), 1.5));
    p.setBrush(cor);
    QPainterPath punho;
    punho.moveTo(3, 8);
    punho.lineTo(16, 8);
    punho.lineTo(16, 14);
    punho.lineTo(9, 14);
    punho.lineTo(6, 26);
    punho.lineTo(2, 26);
    punho.closeSubpath();
    p.drawPath(punho);
    p.drawRoundedRect(QRectF(14, 6, 8, 9), 2, 2);
    QPainterPath bico;
    bico.moveTo(22, 8);
    bico.lineTo(28, 10);
    bico.lineTo(30, 16);
    bico.lineTo(28, 16);
    bico.lineTo(26, 12);
    bico.lineTo(22, 12);
    bico.closeSubpath();
    p.drawPath(bico);
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: this is the
    // lower half of the ellipse.
    p.drawArc(QRectF(9, 12, 9, 10), 180 * 16, 180 * 16);
    return imagem;
}

} // namespace

QIcon GlifoBico(BotoesBicos::Glifo glifo)
{
    return QIcon(Desenha(CorDoGlifo(glifo)));
}
