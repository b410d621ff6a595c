/*
 * Inspects a laid-out window for things an operator could not read, reach or tell apart, and
 * describes each finding in a line of text. Each check takes the window, and two also take the
 * display's rectangle or size; it returns its findings as a list, which is empty when it has no
 * complaint. Enganos runs the whole set and joins the lists. The checks share no state, so they
 * can also be called singly and in any order. Several judge the current geometry or visible
 * regions, so the window should be shown at its final size first.
 */
#include "TelaLegivel.h"

#include "Desenho.h"

#include "core/config/forms/RotuloValor.h"

#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>

#include <algorithm>

namespace {

// Below this a figure on a till's display is guessed at rather than read.
constexpr int kMenorPixelLegivel = 11;
// A title bar keeps beside the caption the window's icon and its buttons: at least this.
constexpr int kMolduraDoTitulo = 90;

QString Nome(const QWidget* w)
{
    return w->window()->objectName() + QLatin1Char('.') + w->objectName();
}

// isVisibleTo leaves out hidden controls and pages without asking whether the window itself is on
// screen. The window() comparison drops dialogs that are children of this one but windows of their
// own; it also means that janela must be a top-level window, or no control passes.
bool Mostrado(const QWidget* w, const QWidget* janela)
{
    return w->isVisibleTo(janela) && w->window() == janela;
}

QChar Letra(const QString& texto)
{
    for (int i = 0; i + 1 < texto.size(); ++i) {
        if (texto[i] != QLatin1Char('&'))
            continue;
        // A doubled ampersand is drawn as a plain one and gives no shortcut, so both characters
        // are skipped: "A && &B" yields B.
        if (texto[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return texto[i + 1].toUpper();
    }
    return {};
}

// A style sheet in force on the control (the application's or one of its windows' and
// parents') marks its kind, or the control itself, when focused.
bool TemMarcaDeFoco(const QWidget* w)
{
    if (w->property("foco").toBool())
        return true; // a box that marks itself
    QString folhas = qApp->styleSheet();
    for (const QWidget* p = w; p; p = p->parentWidget())
        folhas += p->styleSheet();
    // Climbs from the control's class to its bases, so a QPushButton:focus rule also counts for a
    // subclass. The climb stops before QWidget, so a rule for QWidget alone is not taken as a
    // mark.
    for (const QMetaObject* m = w->metaObject(); m && m != &QWidget::staticMetaObject; m = m->superClass()) {
        // The character required before the class name keeps a longer name that merely ends in it
        // from matching. The closing brace is in that set because the sheets are joined with no
        // separator.
        const QRegularExpression regra(QStringLiteral("(^|[\\s,}])%1:focus\\b").arg(QLatin1String(m->className())));
        if (folhas.contains(regra))
            return true;
    }
    return false;
}

} // namespace

bool PareceValor(const QString& texto)
{
    // The decimal comma and two or three decimals are required: "1.234,56", "1234,56", "R$ 10,00"
    // and "12,50 %" match, while "12,5", "1.23,45" and a bare "10" do not.
    static const QRegularExpression valor(
        QStringLiteral("^\\s*(R\\$\\s*)?-?\\d{1,3}((\\.\\d{3})+|\\d*),\\d{2,3}\\s*%?\\s*$"));
    return valor.match(texto).hasMatch();
}

QStringList ValoresCortados(const QWidget* janela)
{
    QStringList achados;
    for (const QLabel* r : janela->findChildren<QLabel*>()) {
        if (!Mostrado(r, janela) || !PareceValor(r->text()))
            continue;
        const int largura = r->contentsRect().width() - 2 * r->margin();
        QFont fonte = r->font();
        // This label has a painted font of its own to ask for, and measuring font() instead could
        // miss a cut.
        if (auto* valor = qobject_cast<const TRotuloValor*>(r))
            fonte = valor->FontePintada();
        const int ocupa = QFontMetrics(fonte).horizontalAdvance(r->text());
        // QFontInfo gives the size of the font really in use; a QFont set in points has no pixel
        // size to return.
        const int pixels = QFontInfo(fonte).pixelSize();
        if (ocupa > largura || pixels < kMenorPixelLegivel)
            achados << QStringLiteral("%1 \"%2\": %3 px of text in %4 px at %5 px type")
                           .arg(Nome(r), r->text())
                           .arg(ocupa)
                           .arg(largura)
                           .arg(pixels);
    }
    return achados;
}

QStringList AtalhosRepetidos(const QWidget* janela)
{
    // Keyed by the upper-case letter, so "&Sair" and "&salvar" collide under S. Tabs are entered
    // one by one, so two tabs of the same bar can collide and its name then appears twice.
    QMap<QChar, QStringList> donos;
    const auto anota = [&](const QWidget* w, const QString& texto) {
        const QChar letra = Letra(texto);
        if (!letra.isNull())
            donos[letra] << Nome(w);
    };
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        if (!Mostrado(w, janela))
            continue;
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            anota(w, b->text());
        else if (auto* r = qobject_cast<const QLabel*>(w); r && r->buddy())
            anota(w, r->text());
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            anota(w, g->title());
        else if (auto* abas = qobject_cast<const QTabBar*>(w))
            for (int i = 0; i < abas->count(); ++i)
                if (abas->isTabVisible(i))
                    anota(w, abas->tabText(i));
    }
    QStringList achados;
    for (auto it = donos.cbegin(); it != donos.cend(); ++it)
        if (it.value().size() > 1)
            achados << QStringLiteral("Alt+%1: %2").arg(it.key()).arg(it.value().join(QStringLiteral(", ")));
    return achados;
}

QStringList ForaDaTela(const QWidget* janela, const QRect& tela)
{
    // The frame counts here, title bar included. Touching the edge is allowed: an 800x600 frame at
    // 0,0 fits an 800x600 display.
    if (tela.contains(janela->frameGeometry()))
        return {};
    const QRect g = janela->frameGeometry();
    return {QStringLiteral("%1 at %2,%3 %4x%5 leaves the display")
                .arg(janela->objectName())
                .arg(g.x())
                .arg(g.y())
                .arg(g.width())
                .arg(g.height())};
}

QStringList MaiorQueATela(const QWidget* janela, QSize tela)
{
    // Takes the larger of the layout's need and the explicit minimum, side by side: a hint of
    // 640x700 with a minimum of 800x0 needs 800x700, too tall for 800x600. The current size plays
    // no part.
    const QSize precisa = janela->minimumSizeHint().expandedTo(janela->minimumSize());
    if (precisa.width() <= tela.width() && precisa.height() <= tela.height())
        return {};
    return {QStringLiteral("%1 needs %2x%3 on a display of %4x%5")
                .arg(janela->objectName())
                .arg(precisa.width())
                .arg(precisa.height())
                .arg(tela.width())
                .arg(tela.height())};
}

QStringList BotoesCortados(const QWidget* janela)
{
    QStringList achados;
    for (const QPushButton* b : janela->findChildren<QPushButton*>()) {
        if (!Mostrado(b, janela))
            continue;
        QRect cabe;
        // QRect's right() is the last pixel inside, hence the uneven tolerances: with room from 10
        // and 80 wide, right() is 89 and the edge 90, so text may run from 9 to 91.
        for (const Desenhado::Texto& t : PintaComFoco(b, &cabe).textos) {
            // A pixel over is the rounding of a fractional advance, not a cut letter.
            if (t.texto.trimmed().isEmpty() || (t.area.left() >= cabe.left() - 1 && t.area.right() <= cabe.right() + 2))
                continue;
            achados << QStringLiteral("%1 \"%2\": text from x=%3 to %4, room from %5 to %6 with the focus")
                           .arg(Nome(b), t.texto.trimmed())
                           .arg(t.area.left(), 0, 'f', 1)
                           .arg(t.area.right(), 0, 'f', 1)
                           .arg(cabe.left())
                           .arg(cabe.right() + 1);
        }
    }
    return achados;
}

QStringList FocoInvisivel(const QWidget* janela)
{
    const QList<QWidget*> filhos = janela->findChildren<QWidget*>();
    // A window with nothing enabled to reach by Tab has no focus to show and passes.
    const bool recebeTeclas = std::any_of(filhos.begin(), filhos.end(), [&](const QWidget* w) {
        return Mostrado(w, janela) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    });
    if (!recebeTeclas)
        return {};
    // The window's own focusWidget is asked, not the application's, so the answer does not depend
    // on this window being the active one.
    const QWidget* foco = janela->focusWidget();
    if (!foco)
        return {QStringLiteral("%1: no control has the focus").arg(janela->objectName())};
    // An empty visible region also catches a control that is shown but clipped away or covered.
    const bool emVista = Mostrado(foco, janela) && foco->isEnabled() && !foco->visibleRegion().isEmpty();
    if (emVista) {
        if (TemMarcaDeFoco(foco))
            return {};
        return {QStringLiteral("%1 (%2) has the focus and no mark of it")
                    .arg(Nome(foco), QLatin1String(foco->metaObject()->className()))};
    }
    // A screen whose entries are kept out of sight marks the box that stands for the one
    // with the focus.
    const bool marcada = std::any_of(filhos.begin(), filhos.end(), [&](const QWidget* w) {
        return Mostrado(w, janela) && w->property("foco").toBool() && !w->visibleRegion().isEmpty();
    });
    if (marcada)
        return {};
    return {QStringLiteral("%1 has the focus out of sight, and no box stands for it").arg(Nome(foco))};
}

QStringList TituloCortado(const QWidget* janela)
{
    if (!janela->isWindow() || janela->windowTitle().isEmpty())
        return {};
    QFont negrito = janela->font();
    negrito.setBold(true);
    // An estimate, since the window manager draws the caption: the window's font in bold plus the
    // allowance. A caption of 200 px asks for a frame of 290.
    const int precisa = QFontMetrics(negrito).horizontalAdvance(janela->windowTitle()) + kMolduraDoTitulo;
    if (janela->frameGeometry().width() >= precisa)
        return {};
    return {QStringLiteral("%1 \"%2\": %3 px wide, its caption needs %4")
                .arg(janela->objectName(), janela->windowTitle())
                .arg(janela->frameGeometry().width())
                .arg(precisa)};
}

QStringList Enganos(const QWidget* janela, const QRect& tela)
{
    // Every check runs even after another has found something, so one call reports all the
    // findings together.
    return ValoresCortados(janela) + AtalhosRepetidos(janela) + ForaDaTela(janela, tela)
           + MaiorQueATela(janela, tela.size()) + BotoesCortados(janela) + FocoInvisivel(janela)
           + TituloCortado(janela);
}
