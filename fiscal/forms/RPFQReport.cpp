/*
 * Paints a text report on a printer, one block of lines per page, in a fixed-pitch font.
 * PintaRelatorio sets the orientation, has AjustaFonte find a size when none is given, and then
 * draws page by page. Both measure lines with the same font and the same "Xg" box, so the fitted
 * size matches what is drawn.
 */
#include "fiscal/forms/RPFQReport.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPageLayout>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>

namespace {

QFont Fonte(const TRelatorioTexto& r, int pontos)
{
    QFont fonte(r.fonte, pontos);
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    return fonte;
}

} // namespace

int AjustaFonte(QPrinter& impressora, const TRelatorioTexto& r)
{
    const QRectF area = impressora.pageLayout().paintRectPixels(impressora.resolution());
    int pontos = 20;
    while (pontos > 2
           && QFontMetricsF(Fonte(r, pontos), &impressora).horizontalAdvance(QString(r.largura, QLatin1Char('_')))
                  > area.width())
        --pontos;
    // Starts from the size the width test left and only shrinks it, so the result suits both. At 2
    // points the search stops even if the text is still too large.
    while (pontos > 2
           && QFontMetricsF(Fonte(r, pontos), &impressora).boundingRect(QStringLiteral("Xg")).height() * r.linhasPagina
                  > area.height())
        --pontos;
    return pontos;
}

int PintaRelatorio(QPrinter& impressora, TRelatorioTexto& r)
{
    // Comes before the fitting, which measures the page area, and before the painter starts.
    impressora.setPageOrientation(r.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (r.tamFonte <= 0)
        r.tamFonte = AjustaFonte(impressora, r);
    const int porPagina = r.linhasPagina > 0 ? r.linhasPagina : 60;
    QPainter pintor;
    if (!pintor.begin(&impressora))
        return 0;
    pintor.setFont(Fonte(r, r.tamFonte));
    const qreal altura = QFontMetricsF(pintor.font(), &impressora).boundingRect(QStringLiteral("Xg")).height();
    const qreal base = QFontMetricsF(pintor.font(), &impressora).ascent();
    int paginas = 0;
    // 130 lines at 60 per page start blocks at 0, 60 and 120, giving three pages. The second
    // condition gives an empty report one blank page.
    for (int inicio = 0; inicio < r.linhas.size() || paginas == 0; inicio += porPagina) {
        if (paginas > 0)
            impressora.newPage();
        ++paginas;
        QStringList bloco = r.linhas.mid(inicio, porPagina);
        // Dropping blank lines at the end of a block does not shift later pages, since inicio
        // advances by the full porPagina.
        while (!bloco.isEmpty() && bloco.last().trimmed().isEmpty())
            bloco.removeLast();
        for (int i = 0; i < bloco.size(); ++i)
            pintor.drawText(QPointF(0, base + i * altura), bloco.at(i));
        if (r.linhas.isEmpty())
            break;
    }
    pintor.end();
    return paginas;
}
