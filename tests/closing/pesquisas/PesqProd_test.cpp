// The product search follows the typing only over table files.
#include "closing/PesquisasDemo.h"
#include "closing/pesquisas/forms/PesqProd.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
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
        pesquisas << texto;
        modelo = std::make_unique<QStandardItemModel>();
        modelo->setHorizontalHeaderLabels({T("CODPROD")});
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
        BancoTabelas& tabelas = *banco;
        Contexto().InstalaDmPdvFisc(std::move(banco));
        const bool dbf = QByteArray(base) == "dbf";
        ModalDriver driver;
        driver.Expect<TFPesqProd>([&](TFPesqProd* d) {
            TypeText(Texto(d), T("a"));
            EXPECT_EQ(d->focusWidget(), Texto(d)) << "the focus stays in the text";
            TypeText(Texto(d), T("2"));
            EXPECT_EQ(Texto(d)->cursorPosition(), 2) << "the caret at the end";
            EXPECT_EQ(Grade(d)->model()->rowCount(), dbf ? 1 : 0);
            QTest::keyClick(Texto(d), Qt::Key_Return);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
        DialogosFechamentoReais dialogos;
        EXPECT_EQ(Dialogos::PesquisaProduto.Abre(), T("A2"));
        EXPECT_TRUE(driver.Finish());
        const QStringList esperadas = dbf ? QStringList{QString(QChar(255)), T("A"), T("A2"), T("A2")}
                                          : QStringList{QString(QChar(255)), T("A2")};
        EXPECT_EQ(tabelas.pesquisas, esperadas);
    }
}

using PesqProdDemo = PesquisasDemo;

// The widths the operator sets come back at the next opening, by position in the shop's
// column list; a position with no stored width gets the default.
TEST_F(PesqProdDemo, LargurasVoltamNaProximaAbertura)
{
    {
        plataforma::WinIniFile ini(plataforma::CaminhoBase(T("VorpaneECF.Ini")));
        ini.WriteInteger(T("CONFIG_COLUNA"), T("COLUNA0"), 150);
        ini.WriteInteger(T("CONFIG_COLUNA"), T("COLUNA1"), 60);
    }
    MessageScript script;
    // The widths of the shown columns in their shown order.
    const auto larguras = [](TFPesqProd* d) {
        QTableView* grade = Grade(d);
        QList<int> r;
        for (int visual = 0; visual < grade->horizontalHeader()->count(); ++visual) {
            const int coluna = grade->horizontalHeader()->logicalIndex(visual);
            if (!grade->isColumnHidden(coluna))
                r << grade->columnWidth(coluna);
        }
        return r;
    };
    const auto pesquisa = [](TFPesqProd* d) {
        Texto(d)->selectAll();
        TypeText(Texto(d), T("ARR"));
        QTest::keyClick(Texto(d), Qt::Key_Return);
    };
    QList<int> aoAbrir, depoisDaPesquisa, aoReabrir;
    ModalDriver driver;
    driver.Expect<TFPesqProd>([&](TFPesqProd* d) {
        pesquisa(d);
        aoAbrir = larguras(d);
        Grade(d)->setColumnWidth(Grade(d)->horizontalHeader()->logicalIndex(0), 220);
        pesquisa(d);
        depoisDaPesquisa = larguras(d);
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    EXPECT_EQ(Dialogos::PesquisaProduto.Abre(), QString());
    driver.Expect<TFPesqProd>([&](TFPesqProd* d) {
        pesquisa(d);
        aoReabrir = larguras(d);
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    EXPECT_EQ(Dialogos::PesquisaProduto.Abre(), QString());
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(aoAbrir, (QList<int>{150, 60, 100, 100, 100, 100}));
    EXPECT_EQ(depoisDaPesquisa, (QList<int>{220, 60, 100, 100, 100, 100})) << "a search keeps what the operator set";
    EXPECT_EQ(aoReabrir, (QList<int>{220, 60, 100, 100, 100, 100}));
}

// F4 with nothing in the grid runs the search on the typed text and stays open; the next F4
// hands back the row found.
TEST_F(PesqProdDemo, OkComGradeVaziaPesquisa)
{
    MessageScript script;
    bool abertoAposPrimeiroOk = false;
    int linhas = -1;
    ModalDriver driver;
    driver.Expect<TFPesqProd>([&](TFPesqProd* d) {
        TypeText(Texto(d), T("ARR"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        abertoAposPrimeiroOk = d->isVisible();
        linhas = Grade(d)->model()->rowCount();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(Dialogos::PesquisaProduto.Abre(), T("000001"));
    EXPECT_TRUE(driver.Finish());
    EXPECT_TRUE(abertoAposPrimeiroOk);
    EXPECT_EQ(linhas, 1);
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
