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
#include <QtWidgets/QStyledItemDelegate>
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

// The shown columns in their shown order.
QList<int> ColunasVisiveis(QTableView* grade)
{
    QList<int> r;
    for (int visual = 0; visual < grade->horizontalHeader()->count(); ++visual) {
        const int coluna = grade->horizontalHeader()->logicalIndex(visual);
        if (!grade->isColumnHidden(coluna))
            r << coluna;
    }
    return r;
}

// A cell's text as its delegate paints it.
QString TextoDaCelula(QTableView* grade, const QModelIndex& indice)
{
    auto* delegado = qobject_cast<QStyledItemDelegate*>(grade->itemDelegateForIndex(indice));
    return delegado ? delegado->displayText(indice.data(Qt::EditRole), QLocale()) : indice.data().toString();
}

void PesquisaArroz(TFPesqProd* d)
{
    Texto(d)->selectAll();
    TypeText(Texto(d), T("ARR"));
    QTest::keyClick(Texto(d), Qt::Key_Return);
}

// The widths the operator sets come back at the next opening, by position in the shop's
// column list; a position with no stored width fits what it shows and is not stored.
TEST_F(PesqProdDemo, LargurasVoltamNaProximaAbertura)
{
    const QString arquivo = plataforma::CaminhoBase(T("VorpaneECF.Ini"));
    {
        plataforma::WinIniFile ini(arquivo);
        ini.WriteInteger(T("CONFIG_COLUNA"), T("COLUNA0"), 150);
        ini.WriteInteger(T("CONFIG_COLUNA"), T("COLUNA1"), 60);
    }
    MessageScript script;
    const auto larguras = [](TFPesqProd* d) {
        QList<int> r;
        for (int coluna : ColunasVisiveis(Grade(d)))
            r << Grade(d)->columnWidth(coluna);
        return r;
    };
    QList<int> aoAbrir, depoisDaPesquisa, aoReabrir;
    ModalDriver driver;
    driver.Expect<TFPesqProd>([&](TFPesqProd* d) {
        PesquisaArroz(d);
        aoAbrir = larguras(d);
        Grade(d)->setColumnWidth(Grade(d)->horizontalHeader()->logicalIndex(0), 220);
        PesquisaArroz(d);
        depoisDaPesquisa = larguras(d);
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    EXPECT_EQ(Dialogos::PesquisaProduto.Abre(), QString());
    driver.Expect<TFPesqProd>([&](TFPesqProd* d) {
        PesquisaArroz(d);
        aoReabrir = larguras(d);
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    EXPECT_EQ(Dialogos::PesquisaProduto.Abre(), QString());
    EXPECT_TRUE(driver.Finish());
    ASSERT_EQ(aoAbrir.size(), 6);
    EXPECT_EQ(aoAbrir.mid(0, 2), (QList<int>{150, 60}));
    EXPECT_EQ(depoisDaPesquisa.mid(0, 2), (QList<int>{220, 60})) << "a search keeps what the operator set";
    EXPECT_EQ(aoReabrir.mid(0, 2), (QList<int>{220, 60}));
    // The stored description leaves the rest of the grid to the widest text column, the last.
    EXPECT_EQ(aoReabrir.mid(2, 3), aoAbrir.mid(2, 3)) << "the columns never sized fit what they show";
    const plataforma::WinIniFile ini(arquivo);
    EXPECT_EQ(ini.ReadInteger(T("CONFIG_COLUNA"), T("COLUNA0"), 0), 220);
    EXPECT_EQ(ini.ReadString(T("CONFIG_COLUNA"), T("COLUNA2"), T("nenhuma")), T("nenhuma"));
}

// With nothing stored, every column holds its title and its cells as shown, the price in
// the amounts' mask (the demo's rice costs 24,90; two decimals here), and the description takes the rest of the grid.
TEST_F(PesqProdDemo, ColunasCabemTituloEConteudo)
{
    MessageScript script;
    ModalDriver driver;
    driver.Expect<TFPesqProd>([&](TFPesqProd* d) {
        d->resize(900, 420);
        PesquisaArroz(d);
        QTableView* grade = Grade(d);
        QAbstractItemModel* modelo = grade->model();
        ASSERT_GE(modelo->rowCount(), 1);
        const QFontMetrics medida(grade->font());
        const QFontMetrics medidaTitulo(grade->horizontalHeader()->font());
        int soma = 0;
        int preco = -1, descricao = -1;
        for (int coluna : ColunasVisiveis(grade)) {
            const QString titulo = modelo->headerData(coluna, Qt::Horizontal).toString();
            SCOPED_TRACE(titulo.toStdString());
            EXPECT_GE(grade->columnWidth(coluna), medidaTitulo.horizontalAdvance(titulo));
            for (int linha = 0; linha < modelo->rowCount(); ++linha) {
                const QModelIndex indice = modelo->index(linha, coluna);
                const QString texto = TextoDaCelula(grade, indice);
                EXPECT_GE(grade->columnWidth(coluna), medida.horizontalAdvance(texto)) << texto.toStdString();
            }
            soma += grade->columnWidth(coluna);
            if (titulo == T("PRECO"))
                preco = coluna;
            if (titulo == T("DESCRICAO"))
                descricao = coluna;
        }
        ASSERT_GE(preco, 0);
        ASSERT_GE(descricao, 0);
        const QModelIndex celula = modelo->index(0, preco);
        EXPECT_EQ(TextoDaCelula(grade, celula), T("24,90"));
        EXPECT_EQ(soma, grade->viewport()->width()) << "the description takes what is left";
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    EXPECT_EQ(Dialogos::PesquisaProduto.Abre(), QString());
    EXPECT_TRUE(driver.Finish());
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
