#pragma once
// One two-line panel per sold item, in the list's font: item number, code and description,
// then quantity "x" price "-" discount and the item total; a cancelled item is struck through.
#include <QtWidgets/QStyledItemDelegate>

class TGradeVendasDelegate : public QStyledItemDelegate {
public:
    // The row's height at the base font; a larger font makes the row taller.
    static constexpr int kAlturaLinha = 34;
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;

    // The quantity line: "x" and "-" only when the price and the discount are filled.
    // Rows shown for the items area's height: one, and one more while the area is over
    // 61 pixels taller than the rows.
    static int LinhasVisiveis(int alturaAba, int alturaLinha = kAlturaLinha);
    // Two lines of the font with the panel's frame, never below kAlturaLinha.
    static int AlturaLinha(const QFont& fonte);
    static QString LinhaValores(const QString& quantidade, const QString& preco, const QString& desconto);
};
