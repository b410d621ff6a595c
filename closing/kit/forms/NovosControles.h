#pragma once
// The controls every closing dialog makes the same way: each given its component name
// (keys and tests find them by that name), and buttons that Enter never
// presses by default, since Enter belongs to the key navigator.
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;
class TNumEdit;

// maximo 0: no length limit.
QLineEdit* NovoCampo(QWidget* pai, const char* nome, int maximo = 0);
// Letters typed or pasted arrive upper case, in one change of the text.
void CampoMaiusculo(QLineEdit* campo);
QPushButton* NovoBotao(QWidget* pai, const char* nome, const QString& texto);
// A caption over its shadow label: both show the same text, the shadow two pixels down and
// to the right in a dark colour, so the pair reads as one embossed caption, never twice.
QWidget* LegendaComSombra(QWidget* pai, QLabel* legenda, QLabel* sombra);
// An amount edit; a read-only one is shown only, the focus never stops on it.
TNumEdit* NovoValor(QWidget* pai, const char* nome, int decimais, bool somenteLeitura = false);
