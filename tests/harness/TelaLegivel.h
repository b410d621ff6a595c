#pragma once
// What makes a window mislead the operator, found the way the operator would see it: an
// amount whose figure does not show whole (or only in type too small to read), two visible
// controls answering one Alt key, a window lying partly off the display. Each finding names
// the window and the control.
#include <QtCore/QRect>
#include <QtCore/QStringList>

class QLabel;
class QWidget;

// A label's text is an amount: digits with a decimal comma, thousands dots, a sign, "R$"
// or "%" around it.
bool PareceValor(const QString& texto);
QStringList ValoresCortados(const QWidget* janela);
QStringList AtalhosRepetidos(const QWidget* janela);
QStringList ForaDaTela(const QWidget* janela, const QRect& tela);
// All three.
QStringList Enganos(const QWidget* janela, const QRect& tela);
