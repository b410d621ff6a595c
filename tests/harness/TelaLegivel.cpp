#include "TelaLegivel.h"

#include "core/config/forms/RotuloValor.h"

#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>

#include <algorithm>

namespace {

// Below this a figure on a till's display is guessed at rather than read.
constexpr int kMenorPixelLegivel = 11;

QString Nome(const QWidget* w)
{
    return w->window()->objectName() + QLatin1Char('.') + w->objectName();
}

bool Mostrado(const QWidget* w, const QWidget* janela)
{
    return w->isVisibleTo(janela) && w->window() == janela;
}

QChar Letra(const QString& texto)
{
    for (int i = 0; i + 1 < texto.size(); ++i) {
        if (texto[i] != QLatin1Char('&'))
            continue;
        if (texto[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return texto[i + 1].toUpper();
    }
    return {};
}

} // namespace

bool PareceValor(const QString& texto)
{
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
        if (auto* valor = qobject_cast<const TRotuloValor*>(r))
            fonte = valor->FontePintada();
        const int ocupa = QFontMetrics(fonte).horizontalAdvance(r->text());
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

QStringList Enganos(const QWidget* janela, const QRect& tela)
{
    return ValoresCortados(janela) + AtalhosRepetidos(janela) + ForaDaTela(janela, tela);
}
