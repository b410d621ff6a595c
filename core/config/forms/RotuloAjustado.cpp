#include "core/config/forms/RotuloAjustado.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>

#include <algorithm>

namespace {

// Drops trailing words until the rest and the ellipsis fit; a single word too long for the
// line (a 300-character code) can only be cut inside.
QString ElidePalavras(const QString& linha, const QFontMetrics& fm, int largura)
{
    const QString reticencias = QStringLiteral("…");
    if (fm.horizontalAdvance(linha) <= largura)
        return linha;
    QString resto = linha;
    for (;;) {
        const int espaco = resto.lastIndexOf(QLatin1Char(' '));
        if (espaco <= 0)
            break;
        resto = resto.left(espaco).trimmed();
        if (fm.horizontalAdvance(resto + reticencias) <= largura)
            return resto + reticencias;
    }
    return fm.elidedText(linha, Qt::ElideRight, largura);
}

} // namespace

TRotuloAjustado::TRotuloAjustado(QWidget* parent, int linhas) : QLabel(parent), linhas_(std::max(1, linhas))
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QStringList TRotuloAjustado::Quebra(const QString& texto, const QFont& fonte, int largura, int linhas, bool* coube)
{
    const QFontMetrics fm(fonte);
    QStringList saida;
    QString atual;
    const QStringList palavras = texto.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool cabe = true;
    for (int i = 0; i < palavras.size(); ++i) {
        const QString tentativa = atual.isEmpty() ? palavras[i] : atual + QLatin1Char(' ') + palavras[i];
        if (fm.horizontalAdvance(tentativa) <= largura || atual.isEmpty()) {
            atual = tentativa;
            if (fm.horizontalAdvance(atual) > largura)
                cabe = false;
            continue;
        }
        if (saida.size() + 1 == linhas) {
            // The last line takes the rest of the text, elided.
            atual = palavras.mid(i - atual.count(QLatin1Char(' ')) - 1).join(QLatin1Char(' '));
            cabe = false;
            break;
        }
        saida << atual;
        atual = palavras[i];
        if (fm.horizontalAdvance(atual) > largura)
            cabe = false;
    }
    if (!atual.isEmpty())
        saida << (cabe ? atual : ElidePalavras(atual, fm, largura));
    if (coube)
        *coube = cabe;
    return saida;
}

QSize TRotuloAjustado::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int altura = QFontMetrics(font()).lineSpacing() * linhas_ + m.top() + m.bottom() + 2 * margin();
    return {QFontMetrics(font()).averageCharWidth() * 4, altura};
}

QSize TRotuloAjustado::minimumSizeHint() const
{
    return sizeHint();
}

void TRotuloAjustado::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    drawFrame(&pintor);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (text().isEmpty() || area.width() <= 0)
        return;
    QFont fonte = font();
    const qreal maior = fonte.pointSizeF() > 0 ? fonte.pointSizeF() : 12;
    const qreal menor = std::max<qreal>(6, maior * reducao_);
    QStringList linhas;
    bool coube = false;
    for (qreal tamanho = maior; tamanho >= menor; tamanho -= 1) {
        fonte.setPointSizeF(tamanho);
        linhas = Quebra(text(), fonte, area.width(), linhas_, &coube);
        if (coube && QFontMetrics(fonte).lineSpacing() * linhas.size() <= area.height())
            break;
    }
    pintor.setFont(fonte);
    pintor.setPen(palette().color(foregroundRole()));
    const int passo = QFontMetrics(fonte).lineSpacing();
    const int altura = passo * int(linhas.size());
    int topo = area.top();
    if (alignment() & Qt::AlignVCenter)
        topo += std::max(0, (area.height() - altura) / 2);
    else if (alignment() & Qt::AlignBottom)
        topo += std::max(0, area.height() - altura);
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    for (const QString& linha : std::as_const(linhas)) {
        pintor.drawText(QRect(area.left(), topo, area.width(), passo), int(horizontal | Qt::AlignVCenter), linha);
        topo += passo;
    }
}
