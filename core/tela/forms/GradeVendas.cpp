#include "core/tela/forms/GradeVendas.h"

#include "core/registros/ItensVendidos.h"

#include <QtGui/QPainter>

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

void TGradeVendasDelegate::paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    pintor->save();
    const QRect r = opcao.rect.adjusted(2, 1, -2, -1);
    pintor->drawRect(r);
    const QString topo = Campo(indice, "Item") + QLatin1Char(' ') + Campo(indice, "CodProd") + QLatin1Char(' ')
                         + Campo(indice, "DESCRICAO");
    const QString valores = LinhaValores(Campo(indice, "Quantidade") + QLatin1Char(' ') + Campo(indice, "UnidadeSai"),
                                         Campo(indice, "VlrUnit"), Campo(indice, "ValorDesc"));
    const QRect cima(r.left() + 4, r.top(), r.width() - 8, r.height() / 2);
    const QRect baixo(r.left() + 4, r.top() + r.height() / 2, r.width() - 8, r.height() / 2);
    pintor->drawText(cima, Qt::AlignLeft | Qt::AlignVCenter, topo);
    pintor->drawText(baixo, Qt::AlignLeft | Qt::AlignVCenter, valores);
    pintor->drawText(baixo, Qt::AlignRight | Qt::AlignVCenter, Campo(indice, "TotalItem"));
    if (!Campo(indice, "Fundo").isEmpty()) {
        pintor->setPen(QPen(kCorFundo, 3));
        pintor->drawLine(r.left(), r.center().y(), r.right(), r.center().y());
    }
    pintor->restore();
}

QSize TGradeVendasDelegate::sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex&) const
{
    return {opcao.rect.width(), kAlturaLinha};
}

int TGradeVendasDelegate::LinhasVisiveis(int alturaAba)
{
    int linhas = 1;
    while (alturaAba - linhas * kAlturaLinha > 61)
        ++linhas;
    return linhas;
}
