// The code edit and its lookup list inside a real dialog driven by keys: the list follows
// the code, a choice in the list fills the code, Enter on an empty code drops the list.
#include "closing/kit/forms/CodeLookupWidget.h"
#include "closing/kit/forms/PosDialog.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "harness/ModalDriver.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Puts a code edit, its lookup list and a third field into one dialog and checks that text, list
// row and focus stay in step. CodeLookupWidget ties the edit to the list over a three-row model,
// while the dialog calls the check registered on the edit to decide whether Enter may leave it.
// The first test only sets text; the other two show the dialog and focus the edit first, because
// they send keys.
#define T QStringLiteral

// A source shaped as the data module's: upper-case field names in the header, one column
// the lookup does not use.
class CodeLookupWidgetTeste : public ::testing::Test {
protected:
    CodeLookupWidgetTeste()
    {
        fonte.setHorizontalHeaderLabels({T("CODVENDEDOR"), T("ATIVO"), T("NOME")});
        for (const auto& [codigo, nome] : {std::pair{"0001", "ANA"}, {"0002", "BIA"}, {"0010", "CAIO"}})
            fonte.appendRow({new QStandardItem(QString::fromLatin1(codigo)), new QStandardItem(T("S")),
                             new QStandardItem(QString::fromLatin1(nome))});
        auto* layout = new QVBoxLayout(&dialogo);
        for (QWidget* w : {static_cast<QWidget*>(codigo), static_cast<QWidget*>(lista), static_cast<QWidget*>(outro)})
            layout->addWidget(w);
        // The fields are named in mixed case over an upper-case header, so matching has to ignore
        // case. The last argument picks the shown columns: row 1 reads "0002 - BIA" and ATIVO
        // stays out.
        par.Configura({&fonte, T("CodVendedor"), T("CodVendedor;Nome")});
        // Enter() is true when it has dropped the list, so the negation keeps the dialog from
        // moving on in that case.
        dialogo.DefineVerificacao(codigo, [this] { return !par.Enter(); });
    }

    void Mostra()
    {
        dialogo.show();
        dialogo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo, ModalDriver::kWaitMs));
        codigo->setFocus();
    }

    QStandardItemModel fonte;
    PosDialog dialogo;
    QLineEdit* codigo = new QLineEdit(&dialogo);
    QComboBox* lista = new QComboBox(&dialogo);
    QLineEdit* outro = new QLineEdit(&dialogo);
    // Declared after both controls, since members are built in order and it takes their pointers.
    CodeLookupWidget par{codigo, lista};
};

TEST_F(CodeLookupWidgetTeste, ListaSegueOCodigo)
{
    ASSERT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->itemText(1), T("0002 - BIA"));
    // The order matters: "10" follows "0010", which had selected row 2, so -1 shows that a failed
    // match clears the row.
    const struct {
        const char* nome;
        QString codigo;
        int linha;
    } casos[] = {
        {"chave exata", T("0010"), 2}, {"sem zeros", T("10"), -1}, {"vazio", T(""), -1}, {"outra", T("0001"), 0}};
    for (const auto& c : casos) {
        codigo->setText(c.codigo);
        EXPECT_EQ(lista->currentIndex(), c.linha) << c.nome;
        EXPECT_EQ(par.Logica().Atual(), c.linha) << c.nome;
    }
}

TEST_F(CodeLookupWidgetTeste, EscolhaNaListaPreencheOCodigo)
{
    Mostra();
    // Watching starts before the code is set, so a single signal at the end also shows that
    // setText emits none.
    QSignalSpy escolhas(&par, &CodeLookupWidget::Escolhido);
    codigo->setText(T("0001"));
    lista->setFocus();
    lista->showPopup();
    QTest::keyClick(lista->view(), Qt::Key_Down);
    QTest::keyClick(lista->view(), Qt::Key_Return);
    EXPECT_EQ(codigo->text(), T("0002"));
    ASSERT_EQ(escolhas.size(), 1);
    EXPECT_EQ(escolhas.at(0).at(0).toString(), T("0002"));
    dialogo.close();
}

TEST_F(CodeLookupWidgetTeste, EnterNoCodigoVazioAbreALista)
{
    Mostra();
    QTest::keyClick(codigo, Qt::Key_Return);
    EXPECT_TRUE(lista->view()->isVisible()) << "the list drops down";
    EXPECT_EQ(dialogo.focusWidget(), lista);
    EXPECT_EQ(lista->currentIndex(), 0);
    EXPECT_EQ(codigo->text(), T("")) << "dropping the list chooses nothing";
    // Closed here so that the visibility check below speaks for the second Enter alone.
    lista->hidePopup();

    codigo->setFocus();
    QTest::keyClicks(codigo, T("0002"));
    QTest::keyClick(codigo, Qt::Key_Return);
    EXPECT_FALSE(lista->view()->isVisible());
    EXPECT_EQ(dialogo.focusWidget(), lista) << "a typed code goes on to the next control";
    EXPECT_EQ(lista->currentIndex(), 1);
    dialogo.close();
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
