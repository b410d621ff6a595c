// The product search follows the typing only over table files.
#include "DialogosFechamentoReais.h"
#include "closing/forms/PesqProd.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/FindControl.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

namespace {

#define T QStringLiteral

QLineEdit* Texto(QWidget* d)
{
    return FindControl<QLineEdit>(d, T("EdtProduto"));
}

QTableView* Grade(QWidget* d)
{
    return FindControl<QTableView>(d, T("DbGridProd"));
}

// A table-file module: every search is counted and answers the codes starting with the text.
class BancoTabelas : public FakeDatabase {
public:
    QList<TColunaGrade> MontaColunasPesqProduto() override { return {{T("CODPROD"), T("Código")}}; }
    QAbstractItemModel* PesquisaProdutos(const QString& texto) override
    {
        // Each search is logged before it is answered, so the list gives both the number and the
        // order of the calls.
        pesquisas << texto;
        // The model stays owned here and is replaced at each search, so a pointer returned by an
        // earlier call is dead after the next one.
        modelo = std::make_unique<QStandardItemModel>();
        modelo->setHorizontalHeaderLabels({T("CODPROD")});
        // Character 255 is the text of the search made on opening; it gets the headers and no
        // rows.
        if (texto != QString(QChar(255)))
            for (const char* codigo : {"A1", "A2", "B1"})
                if (QString::fromLatin1(codigo).startsWith(texto))
                    modelo->appendRow(new QStandardItem(QString::fromLatin1(codigo)));
        return modelo.get();
    }
    QStringList pesquisas;
    std::unique_ptr<QStandardItemModel> modelo;
};

TEST(PesqProdTabelas, PesquisaACadaTeclaSoSobreTabelas)
{
    for (const char* base : {"FIREBIRD", "dbf"}) {
        SCOPED_TRACE(base);
        SaleEnvironment ambiente;
        ambiente.params().Conexao.DATABASE = QString::fromLatin1(base);
        auto banco = std::make_unique<BancoTabelas>();
        // The reference is taken before the move, because the context owns the module from then
        // on.
        BancoTabelas& tabelas = *banco;
        Contexto().InstalaDmPdvFisc(std::move(banco));
        const bool dbf = QByteArray(base) == "dbf";
        ModalDriver driver;
        driver.Expect<TFPesqProd>([&](TFPesqProd* d) {
            TypeText(Texto(d), T("a"));
            EXPECT_EQ(d->focusWidget(), Texto(d)) << "the focus stays in the text";
            TypeText(Texto(d), T("2"));
            EXPECT_EQ(Texto(d)->cursorPosition(), 2) << "the caret at the end";
            // Over tables the second key searched "A2", which matches one code of the three. Over
            // FIREBIRD nothing was searched since the opening, so the grid is still empty.
            EXPECT_EQ(Grade(d)->model()->rowCount(), dbf ? 1 : 0);
            // Return searches the whole text over both bases, which gives FIREBIRD its only row
            // before F4 accepts it.
            QTest::keyClick(Texto(d), Qt::Key_Return);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
        DialogosFechamentoReais dialogos;
        EXPECT_EQ(Dialogos::PesquisaProduto.Abre(), T("A2"));
        EXPECT_TRUE(driver.Finish());
        // The typed "a" reaches the search as "A". Over tables "A2" appears twice: once for the
        // key, once for Return.
        const QStringList esperadas =
            dbf ? QStringList{QString(QChar(255)), T("A"), T("A2"), T("A2")} : QStringList{QString(QChar(255)), T("A2")};
        EXPECT_EQ(tabelas.pesquisas, esperadas);
    }
}

} // namespace
