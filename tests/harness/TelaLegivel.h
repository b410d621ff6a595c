#pragma once
// What makes a window mislead the operator, found the way the operator would see it: an
// amount whose figure does not show whole (or only in type too small to read), two visible
// controls answering one Alt key, a window lying partly off the display or needing more room
// than it has, a button whose caption the focus cuts, keys going to a control that shows no
// focus, a window too narrow for its caption. Each finding names the window and the control.
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QStringList>

class QLabel;
class QWidget;

// A label's text is an amount: digits with a decimal comma, thousands dots, a sign, "R$"
// or "%" around it.
bool PareceValor(const QString& texto);
QStringList ValoresCortados(const QWidget* janela);
QStringList AtalhosRepetidos(const QWidget* janela);
QStringList ForaDaTela(const QWidget* janela, const QRect& tela);
// A window whose smallest size (maximised or not) is more than the display's.
QStringList MaiorQueATela(const QWidget* janela, QSize tela);
// A button whose caption, painted as the style paints it while the button has the focus,
// does not fit the room the style gives it.
QStringList BotoesCortados(const QWidget* janela);
// A window with controls that take keys where nothing shows which one has them: none has
// the focus, the one that has it is hidden or out of sight, or the style sheets in force
// give its kind no focus mark.
QStringList FocoInvisivel(const QWidget* janela);
// A window too narrow for its caption: the title bar shows it cut.
QStringList TituloCortado(const QWidget* janela);
// All of them.
QStringList Enganos(const QWidget* janela, const QRect& tela);
