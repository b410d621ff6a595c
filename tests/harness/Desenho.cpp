/*
 * Records the text and lines that painting code draws, with their colours and places, instead of
 * producing pixels. Registro is at once the device a QPainter opens and the engine it calls;
 * Desenha runs a paint function on it and hands back the record. PintaComFoco uses that to capture
 * a button as its style draws it with focus, without the button having to hold it.
 */
#include "Desenho.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

#include <climits>

namespace {

// Claiming AllFeatures makes QPainter pass its calls on unconverted, so coordinates arrive before
// the transform and are mapped here.
class Registro : public QPaintDevice, private QPaintEngine {
public:
    Desenhado desenhado;

    Registro(QSize tamanho, int dpi) : QPaintEngine(QPaintEngine::AllFeatures), tamanho_(tamanho), dpi_(dpi) {}
    QPaintEngine* paintEngine() const override { return const_cast<Registro*>(this); }

private:
    int metric(PaintDeviceMetric medida) const override
    {
        switch (medida) {
        case PdmWidth:
            return tamanho_.width();
        case PdmHeight:
            return tamanho_.height();
        case PdmWidthMM:
            // Inches times 25.4 in whole numbers: 96 pixels at 96 dpi are 96 * 254 / 960 = 25 mm.
            return tamanho_.width() * 254 / (dpi_ * 10);
        case PdmHeightMM:
            return tamanho_.height() * 254 / (dpi_ * 10);
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& estado) override
    {
        // Only changed state is flagged, so the last pen colour and transform are kept for the
        // draw calls that follow.
        if (estado.state() & DirtyPen)
            cor_ = estado.pen().color();
        if (estado.state() & DirtyTransform)
            transformacao_ = estado.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawTextItem(const QPointF& ponto, const QTextItem& item) override
    {
        const QString texto = item.text();
        qsizetype inicio = 0, fim = texto.size();
        while (inicio < fim && texto.at(inicio).isSpace())
            ++inicio;
        while (fim > inicio && texto.at(fim - 1).isSpace())
            --fim;
        // The box leaves out blanks at both ends, though the recorded text keeps them. For "  OK "
        // it starts after two blanks and is as wide as "OK"; text of blanks alone gets zero width.
        // The point given is on the baseline, hence the ascent subtracted.
        const QFontMetricsF medida(item.font(), this);
        const qreal antes = medida.horizontalAdvance(texto.left(inicio));
        const QRectF area(ponto.x() + antes, ponto.y() - item.ascent(),
                          medida.horizontalAdvance(texto.left(fim)) - antes, item.ascent() + item.descent());
        desenhado.textos.push_back({texto, cor_, item.font(), transformacao_.mapRect(area)});
    }
    void drawLines(const QLineF* l, int n) override
    {
        for (int i = 0; i < n; ++i)
            desenhado.linhas.push_back({transformacao_.map(l[i]), cor_});
    }
    void drawLines(const QLine* l, int n) override
    {
        for (int i = 0; i < n; ++i)
            desenhado.linhas.push_back({transformacao_.map(QLineF(l[i])), cor_});
    }
    Type type() const override { return User; }

    QSize tamanho_;
    int dpi_;
    QColor cor_;
    QTransform transformacao_;
};

// The button's own description of its state, as its paint event builds it.
struct OpcaoBotao : QPushButton {
    static QStyleOptionButton De(const QPushButton* botao)
    {
        QStyleOptionButton opcao;
        (botao->*(&OpcaoBotao::initStyleOption))(&opcao);
        return opcao;
    }
};

} // namespace

Desenhado Desenha(QSize tamanho, const std::function<void(QPainter&)>& pinta, int dpi)
{
    Registro registro(tamanho, dpi);
    {
        // The inner block ends the painter before the record is moved out.
        QPainter pintor(&registro);
        pinta(pintor);
    }
    return std::move(registro.desenhado);
}

Desenhado PintaComFoco(const QPushButton* botao, QRect* areaTexto)
{
    QStyleOptionButton opcao = OpcaoBotao::De(botao);
    opcao.state |= QStyle::State_HasFocus;
    if (areaTexto)
        *areaTexto = botao->style()->subElementRect(QStyle::SE_PushButtonContents, &opcao, botao);
    return Desenha(
        botao->size(),
        [&](QPainter& pintor) {
            // A painter opened on the recorder does not start with the button's font, so it is set
            // here.
            pintor.setFont(botao->font());
            botao->style()->drawControl(QStyle::CE_PushButton, &opcao, &pintor, botao);
        },
        botao->logicalDpiY());
}
