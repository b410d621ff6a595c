// The grade choice and the price check on the demo database: a cancelled grade keeps the
// price, a grade without its own price keeps it too; the price check's photo, promotion,
// second description and the price of a product sold by grade.
#include "closing/PesquisasDemo.h"
#include "closing/pesquisas/forms/PesqGrade.h"
#include "closing/pesquisas/forms/PesqPreco.h"
#include "closing/pesquisas/forms/PesqProd.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/registros/classProduto.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

#define T QStringLiteral

using PesqGradeDemo = PesquisasDemo;

TEST_F(PesqGradeDemo, PrecoDoItemPelaGradeEscolhida)
{
    // Grade 0002 gets no price of its own, so choosing it must keep the item's 39.90; grade 0003
    // still has 42.90.
    Sql(T("update ProdGrade set PrecoGrade = 0 where CodProd = '000013' and CodGrade = '0002'"));
    const struct {
        const char* nome;
        // The list starts on the first grade, so one Down reaches 0002 and two reach 0003.
        int descidas; // -1: Esc
        const char* codGrade;
        const char* descGrade;
        double preco;
    } casos[] = {{"cancelada", -1, "0000", "", 35.0},
                 {"sem preço próprio", 1, "0002", "M", 39.90},
                 {"com preço próprio", 2, "0003", "G", 42.90}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        MessageScript script;
        auto item = std::make_unique<TProduto>();
        item->SetCodProd(T("000013"));
        item->SetGrade(1);
        // The base price differs from the 35.0 of the cancelled case, so a cancel that fell back
        // to the base would be noticed.
        item->SetPrecoBase(39.90);
        // A cancelled choice must leave even a price the lookup did not give.
        item->SetPreco(c.descidas < 0 ? 35.0 : 39.90);
        ModalDriver driver;
        driver.Expect<TFPesqGrade>([&](TFPesqGrade* d) {
            if (c.descidas < 0) {
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
                return;
            }
            for (int i = 0; i < c.descidas; ++i)
                QTest::keyClick(KeyTarget(d), Qt::Key_Down);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
        // The choice is written into the item itself, so its code, description and price are read
        // afterwards. After Esc the code is 0000 and the description empty.
        Dialogos::SelecionaGrade.Abre(*item);
        EXPECT_TRUE(driver.Finish());
        EXPECT_EQ(item->GetCodGrade(), QString::fromLatin1(c.codGrade));
        EXPECT_EQ(item->GetDescGrade(), QString::fromLatin1(c.descGrade));
        EXPECT_DOUBLE_EQ(item->GetPreco(), c.preco);
    }
}

class PesqPrecoDemo : public PesquisasDemo {
protected:
    static QLineEdit* Campo(QWidget* d, const char* nome) { return FindControl<QLineEdit>(d, QLatin1String(nome)); }
    // Enter on the code runs the lookup. The old code is selected first, so several products can
    // be checked in a row in one opening.
    static void Consulta(QWidget* d, const QString& codigo)
    {
        QLineEdit* cod = Campo(d, "CodProd");
        cod->setFocus();
        cod->selectAll();
        TypeText(cod, codigo);
        QTest::keyClick(cod, Qt::Key_Return);
    }
    // Formats an expected price with the configured number of decimals, so the comparisons follow
    // the configuration instead of a fixed text.
    static QString Valor(double v) { return Funcoes()->FormataDecimais(ParamsEcf()->LocalConfig.NDECIMAISVALOR, v); }
    // Runs the check with the action and leaves it by "&Sair".
    void Abre(const std::function<void(TFPesqPreco*)>& acao)
    {
        ModalDriver driver;
        driver.Expect<TFPesqPreco>([&](TFPesqPreco* d) {
            acao(d);
            // The action may already have closed the dialog, so the button is clicked only while
            // it is still open.
            if (d->isVisible())
                FindControl<QPushButton>(d, T("btOk"))->click();
        });
        EXPECT_EQ(Dialogos::ConsultaPreco.Abre(), QString());
        EXPECT_TRUE(driver.Finish());
    }
};

TEST_F(PesqPrecoDemo, FotoAumentaAJanelaELimparReduz)
{
    // The photo is made in memory, so the test needs no image file; the ASSERT below stops it if
    // Qt has no JPEG writer.
    QImage imagem(40, 30, QImage::Format_RGB32);
    imagem.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(imagem.save(&buffer, "JPEG"));
    // The photo goes to 000001 alone; 000002, looked up later, has none.
    banco.Insere(T("ProdImg"), {{{T("CodProd"), T("000001")}, {T("Foto"), jpeg}}});
    MessageScript script;
    QList<int> alturas;
    Abre([&](TFPesqPreco* d) {
        alturas << d->height();
        Consulta(d, T("000001"));
        alturas << d->height();
        EXPECT_FALSE(FindControl<QLabel>(d, T("ImgProd"))->pixmap().isNull());
        EXPECT_EQ(d->focusWidget(), FindControl<QWidget>(d, T("BtNovo")));
        FindControl<QPushButton>(d, T("BtNovo"))->click();
        alturas << d->height();
        EXPECT_EQ(d->focusWidget(), Campo(d, "CodProd"));
        Consulta(d, T("000002"));
        alturas << d->height();
        EXPECT_EQ(d->y(), 54);
    });
    // The heights in order: at opening, with the photo, after clearing, and with the product that
    // has no photo. The window has to shrink on clearing and then stay small.
    EXPECT_EQ(alturas, (QList<int>{275, 510, 275, 275}));
}

TEST_F(PesqPrecoDemo, PromocaoEscondeASegundaDescricao)
{
    // Both products get a second description but only 000002 gets a promotion, so the promotion is
    // what makes the difference between them.
    Sql(T("update Produto set Descricao2 = 'PACOTE ECONÔMICO' where CodProd in ('000002', '000003')"));
    // The wide date range keeps the promotion in force on any day up to the end of 2100.
    Sql(T("update Produto set PrecoPromo = 7.5, DataIniPromo = '2000-01-01', DataFimPromo = '2100-12-31' "
          "where CodProd = '000002'"));
    MessageScript script;
    Abre([&](TFPesqPreco* d) {
        Consulta(d, T("000002"));
        EXPECT_EQ(Campo(d, "Preco")->text(), Valor(8.49));
        EXPECT_TRUE(Campo(d, "PrecoPromocional")->isVisible());
        EXPECT_EQ(Campo(d, "PrecoPromocional")->text(), Valor(7.5));
        EXPECT_FALSE(Campo(d, "Descricao2")->isVisible()) << "the promotion hides it";
        EXPECT_EQ(Campo(d, "SituacaoTributaria")->text(), T("Tributado"));
        EXPECT_EQ(Campo(d, "AliquotaICMS")->text(), T("12,00"));
        EXPECT_EQ(Campo(d, "IPPT")->text(), T("T"));
        // The dialog is still the same one, so the promotional price left by 000002 has to
        // disappear and the second description has to come back.
        Consulta(d, T("000003"));
        EXPECT_FALSE(Campo(d, "PrecoPromocional")->isVisible());
        EXPECT_TRUE(Campo(d, "Descricao2")->isVisible());
        EXPECT_EQ(Campo(d, "Descricao2")->text(), T("PACOTE ECONÔMICO"));
        Consulta(d, T("000004"));
        EXPECT_EQ(Campo(d, "SituacaoTributaria")->text(), T("Subst. Tributária"));
        EXPECT_FALSE(Campo(d, "Descricao2")->isVisible());
    });
}

TEST_F(PesqPrecoDemo, GradeMostraOPrecoSoDepoisDeEscolhida)
{
    MessageScript script;
    Abre([&](TFPesqPreco* d) {
        Consulta(d, T("000013"));
        auto* grades = FindControl<QComboBox>(d, T("ComboGrade"));
        // A product sold by grade moves the focus to the list instead of BtNovo, and the price
        // stays empty until a grade is picked.
        ASSERT_EQ(d->focusWidget(), grades);
        EXPECT_EQ(Campo(d, "Preco")->text(), QString()) << "no price before a grade";
        ASSERT_EQ(grades->count(), 3);
        EXPECT_EQ(grades->itemText(0), T("0001-P"));
        // The list drops down by itself, perhaps a little later, so the test waits for it and then
        // hides it before sending keys to the combo box.
        ASSERT_TRUE(QTest::qWaitFor([&] { return grades->view()->isVisible(); }, ModalDriver::kWaitMs));
        grades->hidePopup();
        // End goes to the last of the three grades, whose own price is 42.90; the price appears
        // without Enter.
        QTest::keyClick(grades, Qt::Key_End);
        EXPECT_EQ(Campo(d, "Preco")->text(), Valor(42.90));
        QTest::keyClick(grades, Qt::Key_Return);
        EXPECT_EQ(d->focusWidget(), FindControl<QWidget>(d, T("BtNovo"))) << "Enter leaves the list for \"&Limpar\"";
    });
}

TEST_F(PesqPrecoDemo, CodigoVazioAbreAPesquisaDeProdutos)
{
    MessageScript script;
    QString descricao;
    ModalDriver driver;
    // Two dialogs are queued in the order they open: the product search runs while this handler of
    // the price check is still active.
    driver.Expect<TFPesqPreco>([&](TFPesqPreco* d) {
        // Ctrl+M leaves the empty code as Enter does: the product search opens.
        QTest::keyClick(Campo(d, "CodProd"), Qt::Key_M, Qt::ControlModifier);
        // The key click above returns only after the search has closed, so this reads the
        // description of the chosen product.
        descricao = Campo(d, "DescProd")->text();
        // Alt+V ends the check and hands the code to the caller, while leaving by btOk returns an
        // empty one; that is why this test does not use the Abre helper.
        QTest::keyClick(KeyTarget(d), Qt::Key_V, Qt::AltModifier);
    });
    driver.Expect<TFPesqProd>([](TFPesqProd* d) {
        TypeText(FindControl<QLineEdit>(d, T("EdtProduto")), T("CAF"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(Dialogos::ConsultaPreco.Abre(), T("000010"));
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(descricao, T("CAFÉ TORRADO E MOÍDO 500G"));
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
