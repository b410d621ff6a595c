#pragma once
// The rules of the numeric edit of every amount and quantity, apart from the widget:
// the number held in the text, its fixed and painted forms, the accepted range and what
// each typed character does. Decimal comma; "." and "," typed both mean the comma.
#include <QtCore/QChar>
#include <QtCore/QString>

// Text and caret of the edit; a selection starts at inicio and is tamanho long.
struct TEstadoEdicao {
    QString texto;
    int inicio = 0;
    int tamanho = 0;
};

enum class TResultadoTecla {
    Recusada, // beep, key dropped
    Feita,    // the model changed text and caret
    Padrao,   // the edit handles it as usual (backspace, copy, paste, cut)
};

class TNumEditModelo {
public:
    int Decimals = 2;
    bool ShowSeparator = true;
    double MinValue = 0;
    double MaxValue = 0;

    // "0" + every digit + the first comma, read as a number; negative when the text
    // starts with "-" and the number is not 0. A text without digits is 0.
    static double LeValor(const QString& texto);
    // Fixed decimals, no thousands separator ("1234,50").
    QString TextoFixo(double valor) const;
    // What the edit shows while it does not have the focus ("1.234,50").
    QString TextoPintado(double valor) const;
    // Both limits 0 means no range.
    bool DentroDaFaixa(double valor) const;

    TResultadoTecla Tecla(TEstadoEdicao& e, QChar c) const;

    // Significant digits a double keeps exactly: a longer number would be held as another.
    static constexpr int kMaxDigitos = 15;
    // Whether the edit can hold the text: an optional leading "-", at most
    // kMaxDigitos - Decimals digits before the comma and Decimals after it.
    bool Cabe(const QString& texto) const;
    // Pasted text taken as if typed character by character: what would be refused is left
    // out. A "." is a thousands separator when the text also has a comma.
    void Cola(TEstadoEdicao& e, QString colado) const;

private:
    TResultadoTecla Aplica(TEstadoEdicao& e, QChar c) const;
    TResultadoTecla Sinal(TEstadoEdicao& e) const;
    TResultadoTecla Separador(TEstadoEdicao& e) const;
    TResultadoTecla Digito(TEstadoEdicao& e, QChar c) const;
};
