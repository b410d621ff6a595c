#include "core/tela/forms/GradeVendas.h"

#include "core/registros/ItensVendidos.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>

#include <algorithm>

namespace {

QString Campo(const QModelIndex& indice, const char* coluna)
{
    const int c = TItensVendidos::Coluna(QLatin1String(coluna));
    return indice.sibling(indice.row(), c).data().toString().trimmed();
}

// A cancelled item reads as cancelled at a glance on the list's white background: its
// lines in dark red, struck through, and its total marked.
const QColor kCorCancelado(0xB0, 0x00, 0x20);
const QString kMarcaCancelado = QStringLiteral("CANCELADO ");

// Strikes through each painted text of the row at its middle.
void Risca(QPainter* pintor, const QRect& linha, int largura, Qt::Alignment lado)
{
    const int y = linha.center().y() + 1;
    const int inicio = lado & Qt::AlignRight ? linha.right() - largura : linha.left();
    pintor->drawLine(inicio, y, inicio + largura, y);
}

} // namespace

QString TGradeVendasDelegate::LinhaValores(const QString& quantidade, const QString& preco, const QString& desconto)
{
    QString linha = quantidade;
    if (!preco.isEmpty() && !desconto.isEmpty())
        linha += QStringLiteral(" x ") + preco + QStringLiteral(" - ") + desconto;
    return linha;
}

// Every column of an item stays in the row: the description gives way (elided) to the
// figures, and the item total is never cut.
void TGradeVendasDelegate::paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    pintor->save();
    const QRect r = opcao.rect.adjusted(2, 1, -2, -1);
    pintor->setPen(opcao.palette.color(QPalette::Mid));
    pintor->drawRect(r);
    pintor->setPen(opcao.palette.color(QPalette::Text));
    const QString topo = Campo(indice, "Item") + QLatin1Char(' ') + Campo(indice, "CodProd") + QLatin1Char(' ')
                         + Campo(indice, "Descricao");
    const QString valores = LinhaValores(Campo(indice, "Quantidade") + QLatin1Char(' ') + Campo(indice, "UnidadeSai"),
                                         Campo(indice, "VlrUnit"), Campo(indice, "ValorDesc"));
    const QRect cima(r.left() + 4, r.top(), r.width() - 8, r.height() / 2);
    const QRect baixo(r.left() + 4, r.top() + r.height() / 2, r.width() - 8, r.height() / 2);
    QFont negrito = opcao.font;
    negrito.setBold(true);
    const QString total = Campo(indice, "TotalItem");
    const int larguraTotal = QFontMetrics(negrito).horizontalAdvance(total);
    const QFontMetrics fm(opcao.font);
    const bool cancelado = !Campo(indice, "Fundo").isEmpty();
    const int larguraMarca = cancelado ? QFontMetrics(negrito).horizontalAdvance(kMarcaCancelado) : 0;
    const QString textoCima = fm.elidedText(topo, Qt::ElideRight, cima.width());
    const QString textoBaixo =
        fm.elidedText(valores, Qt::ElideRight, std::max(0, baixo.width() - larguraTotal - larguraMarca - 8));
    if (cancelado)
        pintor->setPen(kCorCancelado);
    pintor->setFont(opcao.font);
    pintor->drawText(cima, Qt::AlignLeft | Qt::AlignVCenter, textoCima);
    pintor->drawText(baixo, Qt::AlignLeft | Qt::AlignVCenter, textoBaixo);
    pintor->setFont(negrito);
    pintor->drawText(baixo, Qt::AlignRight | Qt::AlignVCenter, total);
    if (cancelado) {
        const QRect marca = baixo.adjusted(0, 0, -larguraTotal, 0);
        pintor->drawText(marca, Qt::AlignRight | Qt::AlignVCenter, kMarcaCancelado);
        pintor->setPen(QPen(kCorCancelado, 2));
        Risca(pintor, cima, fm.horizontalAdvance(textoCima), Qt::AlignLeft);
        Risca(pintor, baixo, fm.horizontalAdvance(textoBaixo), Qt::AlignLeft);
        Risca(pintor, baixo, larguraTotal, Qt::AlignRight);
    }
    pintor->restore();
}

// As wide as the view shows, so the list never scrolls sideways.
QSize TGradeVendasDelegate::sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex&) const
{
    const auto* vista = qobject_cast<const QAbstractItemView*>(opcao.widget);
    return {vista ? vista->viewport()->width() : 0, AlturaLinha(opcao.font)};
}

int TGradeVendasDelegate::AlturaLinha(const QFont& fonte)
{
    // Each text line takes half the panel inside its 2-pixel frame and 1-pixel margins.
    return std::max(kAlturaLinha, 2 * QFontMetrics(fonte).height() + 4);
}

int TGradeVendasDelegate::LinhasVisiveis(int alturaAba, int alturaLinha)
{
    int linhas = 1;
    while (alturaAba - linhas * alturaLinha > 61)
        ++linhas;
    return linhas;
}
