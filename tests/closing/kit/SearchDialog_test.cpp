// The search base over a model shaped as the data module's: the named columns under their
// titles, the current row read by field name, and the grid's own keys.
#include "closing/kit/forms/SearchDialog.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "harness/ModalDriver.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

#define T QStringLiteral

class SearchDialogTeste : public ::testing::Test {
protected:
    SearchDialogTeste()
    {
        fonte.setHorizontalHeaderLabels({T("CODIGO"), T("OCULTA"), T("DESCRICAO")});
        for (const char* d : {"A VISTA", "PRAZO", "CARTAO"})
            fonte.appendRow({new QStandardItem(QString::number(fonte.rowCount() + 1)), new QStandardItem(T("x")),
                             new QStandardItem(QString::fromLatin1(d))});
        auto* layout = new QVBoxLayout(&dialogo);
        layout->addWidget(campo);
        layout->addWidget(dialogo.Grade());
        dialogo.DefineFonte(&fonte, {{T("Descricao"), T("Descrição"), 0}, {T("codigo"), T("Código"), 0}});
    }

    void Mostra()
    {
        dialogo.show();
        dialogo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo, ModalDriver::kWaitMs));
    }

    QStandardItemModel fonte;
    SearchDialog dialogo;
    QLineEdit* campo = new QLineEdit(&dialogo);
};

TEST_F(SearchDialogTeste, ColunasTitulosELinhaAtual)
{
    QTableView& grade = *dialogo.Grade();
    const QHeaderView& cabecalho = *grade.horizontalHeader();
    EXPECT_TRUE(grade.isColumnHidden(1));
    EXPECT_EQ(cabecalho.logicalIndex(0), 2) << "the description comes first";
    EXPECT_EQ(grade.model()->headerData(2, Qt::Horizontal).toString(), T("Descrição"));
    EXPECT_EQ(dialogo.LinhaAtual(), 0);
    grade.setCurrentIndex(grade.model()->index(2, 0));
    EXPECT_EQ(dialogo.Valor(T("Descricao")).toString(), T("CARTAO")) << "read by field name, not by title";
    EXPECT_EQ(dialogo.Valor(T("CODIGO")).toString(), T("3"));
    EXPECT_FALSE(dialogo.Valor(T("NADA")).isValid());
}

TEST_F(SearchDialogTeste, TeclasNaGrade)
{
    Mostra();
    QTableView& grade = *dialogo.Grade();
    grade.setFocus();
    QTest::keyClick(&grade, Qt::Key_Down);
    QTest::keyClick(&grade, Qt::Key_Up);
    EXPECT_EQ(dialogo.focusWidget(), &grade) << "Up moves in the grid, not to the previous control";
    QTest::keyClick(&grade, Qt::Key_Down);
    EXPECT_EQ(dialogo.LinhaAtual(), 1);
    EXPECT_TRUE(dialogo.isVisible());

    // Enter on the field moves into the grid while the key is still down: the grid's next
    // key confirms.
    campo->setFocus();
    QTest::keyPress(campo, Qt::Key_Return);
    ASSERT_EQ(dialogo.focusWidget(), &grade);
    QTest::keyClick(&grade, Qt::Key_Down);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
