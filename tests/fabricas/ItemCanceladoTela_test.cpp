// An item cancelled by keys from the functions menu reads as cancelled on the sale screen:
// struck through, marked "CANCELADO" beside its amount, in a colour that stands out from the
// list's background, and out of the coupon's total. What the list draws is read twice: the
// texts, colours and lines its painter is given, and the pixels of the list on screen.
#include "TelaVendaDemo.h"

#include "closing/operador/forms/CancItemAleat.h"
#include "closing/operador/forms/FunEcf.h"
#include "core/config/forms/NumEdit.h"
#include "harness/Desenho.h"
#include "harness/ModalDriver.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>

#include <cmath>
#include <vector>

namespace {

// WCAG's relative luminance and contrast ratio: 4.5 is the least for text to be read.
double Luminancia(const QColor& c)
{
    const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

double Contraste(const QColor& a, const QColor& b)
{
    const double la = Luminancia(a), lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool Realcado(const QColor& c)
{
    return c.red() > 120 && c.green() < 60 && c.blue() < 80;
}

class ItemCanceladoTela : public TelaVendaLogada {
protected:
    QListView* Lista() const { return Controle<QListView>("GridVendas"); }

    Desenhado Desenho(int linha) const
    {
        QListView* lista = Lista();
        const QModelIndex indice = lista->model()->index(linha, lista->modelColumn());
        QStyleOptionViewItem opcao;
        opcao.rect = lista->visualRect(indice);
        opcao.font = lista->font();
        opcao.palette = lista->palette();
        opcao.widget = lista;
        return Desenha(lista->viewport()->size(),
                       [&](QPainter& pintor) { lista->itemDelegate()->paint(&pintor, opcao, indice); });
    }

    // Pixels of the row on screen in the cancelled items' red.
    int PixelsRealcados(const QImage& imagem, int linha) const
    {
        const QRect r = Lista()->visualRect(Lista()->model()->index(linha, Lista()->modelColumn()));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += Realcado(imagem.pixelColor(x, y));
        return n;
    }
};

} // namespace

TEST_F(ItemCanceladoTela, CanceladoPorTeclasRiscadoMarcadoLegivelEForaDoTotal)
{
    Abre();
    // Rice 24,90, perfume 129,00, rice 24,90 (the demo's prices).
    Vende({{1, QStringLiteral("000001")}, {1, QStringLiteral("000006")}, {1, QStringLiteral("000001")}});
    auto* total = Controle<QLabel>("LbTotalVenda");
    EXPECT_EQ(total->text(), QStringLiteral("178,80"));

    // F12, the functions menu's "Item Aleatório" by its Alt key, item 2, F4.
    ModalDriver driver;
    driver.Expect<TFFunEcf>([](TFFunEcf* menu) { QTest::keyClick(KeyTarget(menu), Qt::Key_T, Qt::AltModifier); });
    driver.Expect<TFCancItemAleat>([](TFCancItemAleat* d) {
        auto* item = FindControl<TNumEdit>(d, QStringLiteral("EdtItem"));
        item->selectAll();
        QTest::keyClicks(item, QStringLiteral("2"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    QTest::keyClick(Controle<QLineEdit>("EdtProduto"), Qt::Key_F12);
    ASSERT_TRUE(driver.Finish());
    ASSERT_TRUE(QTest::qWaitFor([&] { return total->text() == QStringLiteral("49,80"); }, kEsperaMs))
        << total->text().toStdString();

    // What the list's painter is given: the cancelled row's every text in the one colour,
    // "CANCELADO" and its amount among them, each text line struck through; the others not.
    const Desenhado cancelado = Desenho(1);
    QStringList textos;
    for (const auto& t : cancelado.textos)
        textos << t.texto;
    ASSERT_EQ(textos.size(), 4) << textos.join('|').toStdString();
    EXPECT_TRUE(textos[0].contains(QStringLiteral("PERFUME FLORAL"))) << textos[0].toStdString();
    EXPECT_EQ(textos[2], QStringLiteral("129,00"));
    EXPECT_EQ(textos[3].trimmed(), QStringLiteral("CANCELADO"));
    const QColor cor = cancelado.textos[0].cor;
    for (const auto& t : cancelado.textos)
        EXPECT_EQ(t.cor, cor) << t.texto.toStdString();
    EXPECT_GE(cancelado.linhas.size(), 3u) << "the description, the quantity line and the amount struck through";
    for (const auto& l : cancelado.linhas) {
        EXPECT_EQ(l.cor, cor);
        EXPECT_EQ(l.linha.y1(), l.linha.y2()) << "a line through the text, not a frame";
    }
    for (int linha : {0, 2}) {
        const Desenhado vendido = Desenho(linha);
        EXPECT_TRUE(vendido.linhas.empty()) << "row " << linha;
        for (const auto& t : vendido.textos)
            EXPECT_NE(t.texto.trimmed(), QStringLiteral("CANCELADO")) << "row " << linha;
    }

    // What the screen shows: the cancelled row in red that reads on the list's background,
    // the sold rows with none of it.
    const QImage tela = Lista()->viewport()->grab().toImage();
    const QRect r = Lista()->visualRect(Lista()->model()->index(1, Lista()->modelColumn()));
    const QColor fundo = tela.pixelColor(r.right() - 6, r.top() + 4);
    EXPECT_TRUE(Realcado(cor)) << cor.name().toStdString();
    EXPECT_GE(Contraste(cor, fundo), 4.5) << cor.name().toStdString() << " on " << fundo.name().toStdString();
    EXPECT_GT(PixelsRealcados(tela, 1), 200);
    EXPECT_EQ(PixelsRealcados(tela, 0), 0);
    EXPECT_EQ(PixelsRealcados(tela, 2), 0);
    tela.save(QStringLiteral(VORPANE_PASTA_BIN "/../telas/item-cancelado.png"));
}
