#pragma once
// A label for an amount: the figure is always shown whole. When it does not fit the label's
// width at the label's font, it is painted in the largest smaller size that fits, so a long
// total shrinks instead of losing its leading digits.
#include <QtWidgets/QLabel>

class TRotuloValor : public QLabel {
    Q_OBJECT
public:
    explicit TRotuloValor(QWidget* parent = nullptr);

    // The font the text is painted with at the label's current width.
    QFont FontePintada() const;
    // The largest font, at most `fonte`, in which `texto` takes no more than `largura` pixels.
    static QFont FonteQueCabe(const QString& texto, QFont fonte, int largura);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
};
