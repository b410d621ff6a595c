#pragma once
// A label whose text never makes its window grow: the text is wrapped into at most a given
// number of lines, the font shrinks (down to a floor) until it fits, and only what still does
// not fit is elided, at a word boundary when the text has one. text() keeps the whole text.
#include <QtWidgets/QLabel>

class TRotuloAjustado : public QLabel {
    Q_OBJECT
public:
    explicit TRotuloAjustado(QWidget* parent = nullptr, int linhas = 1);

    int Linhas() const { return linhas_; }
    // The smallest point size the text may shrink to, as a fraction of the label's font.
    void DefineReducaoMaxima(double fracao) { reducao_ = fracao; }

    // The lines as painted in the given width with the given font; the last may be elided.
    static QStringList Quebra(const QString& texto, const QFont& fonte, int largura, int linhas, bool* coube);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int linhas_;
    double reducao_ = 0.6;
};
