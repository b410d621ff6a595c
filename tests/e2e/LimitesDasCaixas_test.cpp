// The boxes hold what their use reads, at their limits. A flood pasted or typed into the
// product box leaves the code the lookup reads, shown as typed, and Enter looks that code up;
// the largest cash the closing's box takes closes the coupon with its change on paper and in
// the database, and the sale's cash-book entry exact to the cent.
#include "CaixaTeclas.h"

#include "core/config/Mensagem.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/FindControl.h"

#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <functional>

using namespace e2e;

TEST(LimitesDasCaixas, EnxurradaNaCaixaDoProdutoFicaNoQueAConsultaLe)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    auto* produto = FindControl<QLineEdit>(caixa.pdv.get(), QStringLiteral("EdtProduto"));
    auto* rotulo = FindControl<QLabel>(caixa.pdv.get(), QStringLiteral("LbProduto"));
    const QString codigo = QStringLiteral("78912345678901234567");
    const QString enxurrada = codigo + QStringLiteral("8").repeated(12000 - codigo.size());
    const struct {
        const char* nome;
        std::function<void()> entra;
    } casos[] = {
        {"pasted into the box",
         [&] {
             QApplication::clipboard()->setText(enxurrada);
             QTest::keyClick(produto, Qt::Key_V, Qt::ControlModifier);
         }},
        {"one burst of text with the focus outside the boxes",
         [&] {
             caixa.pdv->setFocus();
             QKeyEvent rajada(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, enxurrada);
             QApplication::sendEvent(caixa.pdv.get(), &rajada);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.entra();
        EXPECT_EQ(produto->text(), codigo);
        EXPECT_EQ(rotulo->text(), codigo);
        caixa.mensagens.Expect(QStringLiteral("Produto ") + codigo + QStringLiteral(" não encontrado!"), mtAlerta);
        CaixaTeclas::Digita(QString());
        caixa.mensagens.VerifyAndClear();
        EXPECT_EQ(produto->text(), QString());
    }
    ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("000010")));
    EXPECT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
}

// 9.999.999.999.999,99 is the most the cash box takes (15 digits) and the Bematech payment
// field holds; the change of a 17,90 sale is then 9.999.999.999.982,09, and the cash book
// records 17,90 for the sale, not the dust two such large amounts leave in double.
TEST(LimitesDasCaixas, MaiorDinheiroQueACaixaAceitaFechaExatoNoPapelENoCaixa)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("000010")));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("9999999999999,99")));

    const simecf::Estado e = caixa.Impressora();
    ASSERT_TRUE(e.ultimoCupom.has_value());
    EXPECT_EQ(e.ultimoCupom->Total(), 1790);
    EXPECT_EQ(e.ultimoCupom->Pago(), 999999999999999);
    EXPECT_TRUE(e.Papel().contains(QStringLiteral("TROCO R$ 9999999999982,09"))) << e.Papel().join(u'\n').toStdString();
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from Encerra")), {"VLRDINHEIRO", "VLRTROCO"}),
              QStringList{"9999999999999,99 9999999999982,09"});
    // The sale's entry, as the back office reads it: the column's own value, not rounded
    // on the way.
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select DC, cast(ValorMov * 1000000 as integer) as Micro "
                                                    "from Movimen")),
                      {"DC", "MICRO"}),
              QStringList{"C 17900000"});
}
