// The searches, the grade choice, the price check and the serial dialog reached from the
// sale screen on the demo base folder, as the operator reaches them: Enter on an empty
// product box, a product sold by grade, F8, a product with serial control. A typed code is
// validated, and queued or refused, before the key that entered it returns.
#include "TelaVendaDemo.h"
#include "closing/pesquisas/forms/PesqGrade.h"
#include "closing/pesquisas/forms/PesqPreco.h"
#include "closing/pesquisas/forms/PesqProd.h"
#include "closing/pesquisas/forms/Serial.h"
#include "core/registros/classProduto.h"
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

namespace {

// Drives the sale screen by keys, with each expected dialog given its handler before the key that
// opens it. The handler works the dialog while the call that opened it is still running, so values
// read from its controls are copied to locals and checked afterwards. Once the driver has
// finished, the tests look at the product collection, either at once when nothing may have been
// sold or after waiting for the item count. The short macro only wraps the many string literals.
#define T QStringLiteral

class PesquisasTelaDemo : public TelaVendaLogada {
protected:
    // Polls until the controller's item index reaches n, because the sale of a queued item may
    // still be under way when the key returns. On a time-out the ASSERT leaves only this helper,
    // not the test that called it.
    void EsperaVendidos(int n)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return ControlePDV()->GetIndiceItem() == n; }, kEsperaMs));
    }
    // Counts from zero: the first item sold is Item(0).
    static const TProduto& Item(int i) { return *ColProdutos()->GetItem(i); }
};

// Runs the search twice on the same sale: Esc must leave the collection empty, then a search for
// "ARR" must find one row, and F4 sells it.
TEST_F(PesquisasTelaDemo, EnterNaCaixaVaziaPesquisaEVende)
{
    MessageScript script;
    Abre();
    int linhas = 0;
    QString primeira;
    ModalDriver driver;
    driver.Expect<TFPesqProd>([](TFPesqProd* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Escape); });
    Digita(QString());
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0) << "Esc sells nothing";

    driver.Expect<TFPesqProd>([&](TFPesqProd* d) {
        auto* texto = FindControl<QLineEdit>(d, T("EdtProduto"));
        TypeText(texto, T("ARR"));
        QTest::keyClick(texto, Qt::Key_Return);
        const QTableView* grade = FindControl<QTableView>(d, T("DbGridProd"));
        // Read here because the grid belongs to the dialog and is out of reach once it closes.
        linhas = grade->model()->rowCount();
        // The first column shown: the model keeps the fields the shop did not list, hidden.
        primeira = grade->model()->index(0, grade->horizontalHeader()->logicalIndex(0)).data().toString();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    Digita(QString());
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(primeira, T("000001"));
    EsperaVendidos(1);
    EXPECT_EQ(Item(0).GetCodProd(), T("000001"));
}

// The first round cancels the choice and the second makes it, with the same code, so the single
// item found at the end comes from the second.
TEST_F(PesquisasTelaDemo, GradeEscolhidaLevaSeuPrecoAoItem)
{
    MessageScript script;
    Abre();
    ModalDriver driver;
    driver.Expect<TFPesqGrade>([](TFPesqGrade* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Escape); });
    Digita(T("000013"));
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0) << "a cancelled grade leaves the item out";

    driver.Expect<TFPesqGrade>([](TFPesqGrade* d) {
        // Two steps down and Return choose the grade 0003, "G", whose price of 42.90 the item must
        // carry.
        QTest::keyClick(KeyTarget(d), Qt::Key_Down);
        QTest::keyClick(KeyTarget(d), Qt::Key_Down);
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
    });
    Digita(T("000013"));
    ASSERT_TRUE(driver.Finish());
    EsperaVendidos(1);
    EXPECT_EQ(Item(0).GetCodGrade(), T("0003"));
    EXPECT_EQ(Item(0).GetDescGrade(), T("G"));
    EXPECT_DOUBLE_EQ(Item(0).GetPreco(), 42.90);
}

TEST_F(PesquisasTelaDemo, ConsultaDePrecoVendeOItem)
{
    MessageScript script;
    Abre();
    bool abertoSemCodigo = false;
    QString descricao;
    ModalDriver driver;
    driver.Expect<TFPesqPreco>([&](TFPesqPreco* d) {
        auto* vende = FindControl<QPushButton>(d, T("BtVender"));
        // Pressed with no code typed yet: the dialog has to stay open, which the next line
        // records.
        vende->click();
        abertoSemCodigo = d->isVisible();
        auto* codigo = FindControl<QLineEdit>(d, T("CodProd"));
        codigo->setFocus();
        TypeText(codigo, T("000002"));
        QTest::keyClick(codigo, Qt::Key_Return);
        descricao = FindControl<QLineEdit>(d, T("DescProd"))->text();
        // Alt+V is the mnemonic of the "&Vende Item" button, so the sale is made by key this time.
        QTest::keyClick(KeyTarget(d), Qt::Key_V, Qt::AltModifier);
    });
    // Sent to whichever widget has the focus, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    ASSERT_TRUE(driver.Finish());
    EXPECT_TRUE(abertoSemCodigo) << "\"&Vende Item\" needs a code";
    EXPECT_EQ(descricao, T("FEIJÃO CARIOCA 1KG"));
    EsperaVendidos(1);
    EXPECT_EQ(Item(0).GetCodProd(), T("000002"));
}

// Tries a serial the stock does not have, then leaves the dialog by Esc, and checks that the
// product never joined the sale.
TEST_F(PesquisasTelaDemo, SerialForaDoEstoqueNaoEntraNaFila)
{
    MessageScript script;
    Abre();
    // The test turns serial control on in two places: here in the shop's parameters and below in
    // the product's own row.
    ParamsEcf()->ParaFat.ControleSerie = T("S");
    sql::Consulta(*DmPdvFisc()->RetornaConexaoLocal(),
                  T("update Produto set ControleSerie = 'S' where CodProd = '000020'"))
        .Executa();
    script.Expect(T("Serial XYZ não disponível ou em processo de transferência"), mtInformacao);
    QString depoisDaRecusa;
    bool abertoAposPrimeiroEsc = false;
    ModalDriver driver;
    driver.Expect<TFSerial>([&](TFSerial* d) {
        auto* serial = FindControl<QLineEdit>(d, T("EdtSerial"));
        TypeText(serial, T("XYZ"));
        // F4 confirms "XYZ", which brings the scripted refusal; the box is read straight after it.
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        depoisDaRecusa = serial->text();
        TypeText(serial, T("ABC"));
        // With "ABC" in the box this Esc empties it and keeps the dialog open; the second one, on
        // an empty box, closes it.
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        abertoAposPrimeiroEsc = d->isVisible();
        EXPECT_EQ(serial->text(), QString());
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    Digita(T("000020"));
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(depoisDaRecusa, QString()) << "emptied for a new reading";
    EXPECT_TRUE(abertoAposPrimeiroEsc) << "the first Esc only clears";
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0);
}

} // namespace
