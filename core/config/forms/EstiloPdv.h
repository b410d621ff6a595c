#pragma once
// The till's one look: the font, the colours and the style sheet of every screen and dialog.
// Screens name their controls and give them a role (the property "papel"); the sizes and
// colours live only here.
#include <QtCore/QString>

// Point sizes by role; the coupon's total is the largest figure of the sale screen.
namespace EstiloPdv {
constexpr int kFonteBase = 10;
constexpr int kFonteProduto = 26;
constexpr int kFonteValor = 20;
constexpr int kFonteTotal = 34;
constexpr int kFonteStatus = 16;
constexpr int kFonteValorEncerramento = 22;
constexpr int kFonteRestante = 30;
// The sold items' list: the base size on a screen of 768 lines, growing with the screen's
// height up to a ceiling, as the description and the total have more room to fill.
constexpr int kFonteItens = kFonteBase;
constexpr int kFonteItensMaxima = 16;
constexpr int kAlturaTelaItens = 768;
int FonteItens(int alturaTela);
} // namespace EstiloPdv

QString FolhaEstiloPdv();
// Installs the font and the style sheet on the application; repeated calls change nothing.
void AplicaEstiloPdv();
