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

// The light colour of the cancelled mark.
const QColor kCorFundo(0xED, 0xBC, 0xBA);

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
    pintor->setFont(opcao.font);
    pintor->drawText(cima, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(topo, Qt::ElideRight, cima.width()));
    pintor->drawText(baixo, Qt::AlignLeft | Qt::AlignVCenter,
                     fm.elidedText(valores, Qt::ElideRight, std::max(0, baixo.width() - larguraTotal - 8)));
    pintor->setFont(negrito);
    pintor->drawText(baixo, Qt::AlignRight | Qt::AlignVCenter, total);
    if (!Campo(indice, "Fundo").isEmpty()) {
        pintor->setPen(QPen(kCorFundo, 3));
        pintor->drawLine(r.left(), r.center().y(), r.right(), r.center().y());
    }
    pintor->restore();
}

// As wide as the view shows, so the list never scrolls sideways.
QSize TGradeVendasDelegate::sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex&) const
{
    const auto* vista = qobject_cast<const QAbstractItemView*>(opcao.widget);
    return {vista ? vista->viewport()->width() : 0, kAlturaLinha};
}

int TGradeVendasDelegate::LinhasVisiveis(int alturaAba)
{
    int linhas = 1;
    while (alturaAba - linhas * kAlturaLinha > 61)
        ++linhas;
    return linhas;
}
