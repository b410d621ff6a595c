/*
 * Builds the till's style sheet from the size constants and puts it, with the base font, on the
 * whole application. The sheet picks its targets by object name and by the dynamic properties
 * "papel" and "foco", so a control gets its look from the name or role its screen gives it.
 * AplicaEstiloPdv builds the text once and keeps it, both to install it and to tell whether it is
 * already installed. FonteItens stands apart from the sheet: it works out the size for the sold
 * items' list from the height of the screen.
 */
#include "core/config/forms/EstiloPdv.h"

#include <QtGui/QFont>
#include <QtWidgets/QApplication>

#include <algorithm>

using namespace EstiloPdv;

// The rules match object names and property values literally: renaming a control in a screen, or
// changing its "papel", drops its look without any error.
QString FolhaEstiloPdv()
{
    // Placeholders keep the sizes in the constants above.
    QString folha = QStringLiteral(R"(
QMainWindow#FPdvFisc, QWidget#PanelPrincipal { background: #e9edf2; }
/* A kiosk display has no window manager to frame a dialog: without a border of its own it
   melts into the window under it. */
QDialog { border: 2px solid #102a43; }
QFrame#BvProduto, QFrame#BvQuantidade, QFrame#BvDesconto { background: white; }
QLabel#LbProduto { font-size: %1pt; font-weight: bold; color: #102a43; }
QLabel#LbQuantidade, QLabel#LbPreco, QLabel#LbDesconto { font-size: %2pt; font-weight: bold; color: #102a43;
                                                         min-width: 130px; }
QLabel#LbUnidade { font-size: %2pt; color: #334e68; }
QLabel[papel="legenda"] { color: #486581; }
QLabel[papel="titulo"] { font-size: %4pt; font-weight: bold; color: #102a43; }
QLabel[papel="sombra"] { font-size: %4pt; font-weight: bold; color: #bcccdc; }
/* The control that takes the keys is always plain to see: an orange frame and a warm
   background, on every screen and dialog. Buttons get a plain look of their own so that the
   focused one differs from the others by this rule alone. */
QPushButton { background: #f0f4f8; color: #102a43; border: 1px solid #829ab1; border-radius: 3px;
              padding: 4px 10px; }
QPushButton:disabled { color: #9fb3c8; }
QLineEdit:focus, QComboBox:focus, QAbstractSpinBox:focus, QTextEdit:focus, QPlainTextEdit:focus,
QAbstractItemView:focus { border: 2px solid #e67700; }
QLineEdit:focus, QComboBox:focus, QAbstractSpinBox:focus { background: #fff9db; }
QPushButton:focus, QToolButton:focus { border: 2px solid #e67700; background: #ffe8a1; }
/* The focus frame's extra pixel comes out of the padding: the caption keeps the room the
   button was sized for. */
QPushButton:focus { padding: 3px 9px; }
QCheckBox:focus, QRadioButton:focus { background: #ffe8a1; }
/* A screen whose boxes stand for entries kept out of sight marks the focused box itself. */
QFrame[foco="true"] { border: 2px solid #e67700; background: #fff9db; }
QWidget#PanelTotais { background: #102a43; border-radius: 6px; }
QWidget#PanelTotais QLabel { color: #d9e2ec; }
QWidget#PanelTotais QLabel#LbTotalVenda { font-size: %3pt; font-weight: bold; color: #ffe066; }
QWidget#PanelTotais QLabel#LbTotalDescontos { font-size: %4pt; font-weight: bold; color: white; }
QWidget#PanelTotais QLabel#LbNumCupom { font-weight: bold; color: white; }
QWidget#PanelTotais QLabel#LbItensRestantes, QWidget#PanelTotais QLabel#LbCountItems { font-weight: bold; color: #ffb3b3; }
QFrame#PMsgTef { background: #001a60; border-radius: 4px; }
QLabel#LbInforma { font-size: %4pt; font-weight: bold; color: white; }
QLabel#LbSombraInforma { font-size: %4pt; font-weight: bold; color: black; }
QLabel#PanelHora, QLabel#PanelData { font-weight: bold; color: white; }
QLabel#LbDemonstracao { font-weight: bold; color: #ff8787; }
QLabel[papel="tecla"] { background: #243b53; color: white; font-weight: bold; border: 1px solid #102a43;
                        border-radius: 4px; padding: 4px 8px; }
QLabel[papel="tecla"]:hover { background: #334e68; }
QFrame#PnlAutenticacaoNovartis { background: #fff3bf; border: 2px solid #e67700; }
QListView#GridVendas { background: white; border: none; }
QLabel#LbTelefoneContato { color: #334e68; }
QLabel#LbValorRestante { font-size: %5pt; font-weight: bold; color: #c00000; }
QLabel#LbTotalPagar, QLabel#LbTotalPago, QLabel#LbTroco, QLabel#LbDescAcreFin { font-size: %6pt; font-weight: bold; }
QLabel#LbTroco { color: #006400; }
/* A payment panel's caption opens with blanks kept for an icon: aligned right, the key and
   the name stay whole however wide the blanks are. */
QPushButton[papel="meio"] { text-align: right; padding-right: 8px; }
QPushButton[papel="meio"]:focus { padding-right: 7px; }
)");
    // Each arg() fills the lowest-numbered placeholder still left, so the order of the calls is
    // what ties a constant to its number: kFonteProduto becomes %1 (26pt) and
    // kFonteValorEncerramento, last, becomes %6 (22pt). A new size needs both the next number and
    // a call at the matching place.
    return folha.arg(kFonteProduto)
        .arg(kFonteValor)
        .arg(kFonteTotal)
        .arg(kFonteStatus)
        .arg(kFonteRestante)
        .arg(kFonteValorEncerramento);
}

int EstiloPdv::FonteItens(int alturaTela)
{
    // Multiplying before the integer division keeps the proportion: 1080 lines give 10 * 1080 /
    // 768 = 14. A screen of 600 lines works out at 7 and is raised to 10; one of 1440 works out at
    // 18 and is held at 16.
    return std::clamp(kFonteItens * alturaTela / kAlturaTelaItens, kFonteItens, kFonteItensMaxima);
}

void AplicaEstiloPdv()
{
    static const QString folha = FolhaEstiloPdv();
    // Setting a style sheet makes Qt style the existing widgets again, so an equal sheet ends the
    // call here. The test looks at the sheet alone: a font changed elsewhere is not put back.
    if (qApp->styleSheet() == folha)
        return;
    QFont fonte(QStringLiteral("DejaVu Sans"), kFonteBase);
    QApplication::setFont(fonte);
    qApp->setStyleSheet(folha);
}
