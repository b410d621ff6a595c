#pragma once
// The edit box of every amount and quantity: only a signed number with a fixed count of
// decimals can be typed, it shows thousands separators while it does not have the focus,
// and it keeps the focus while its value lies outside [MinValue, MaxValue].
#include "core/config/NumEditModelo.h"

#include <QtWidgets/QLineEdit>
#include <functional>

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    int Decimals() const { return modelo_.Decimals; }
    void SetDecimals(int decimais);
    bool ShowSeparator() const { return modelo_.ShowSeparator; }
    void SetShowSeparator(bool mostra);
    double Value() const;
    void SetValue(double valor);
    double MinValue() const { return modelo_.MinValue; }
    void SetMinValue(double valor) { modelo_.MinValue = valor; }
    double MaxValue() const { return modelo_.MaxValue; }
    void SetMaxValue(double valor) { modelo_.MaxValue = valor; }
    // Right by default.
    Qt::Alignment Alignment() const { return alignment(); }
    void SetAlignment(Qt::Alignment alinhamento);

    // Called when the focus would leave with the value out of range (a beep when unset).
    std::function<void(TNumEdit*)> OnOutOfRange;

    // The text painted while the edit does not have the focus.
    QString TextoPintado() const;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void RetomaFoco();

    TNumEditModelo modelo_;
    bool selecionaNoClique_ = false;
};
