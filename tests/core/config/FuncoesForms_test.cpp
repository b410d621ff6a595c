#include "FuncoesVorpaneApoio.h"

#include "core/config/forms/FuncoesForms.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QString kVazia = QStringLiteral("__/__/____");

class FuncoesForms : public FuncoesComFalsos {
protected:
    FixedClockGuard relogio{QDateTime(QDate(2026, 3, 20), QTime(9, 0))};
    QWidget janela;
    QLineEdit* inicio = new QLineEdit(&janela);
    QLineEdit* fim = new QLineEdit(&janela);

    void SetUp() override
    {
        FuncoesComFalsos::SetUp();
        auto* layout = new QVBoxLayout(&janela);
        for (QLineEdit* edit : {inicio, fim}) {
            edit->setInputMask(QStringLiteral("99/99/9999;_"));
            layout->addWidget(edit);
        }
        janela.show();
    }

    static void Digita(QLineEdit* edit, const QString& digitos)
    {
        edit->clear();
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, digitos);
    }
};

TEST_F(FuncoesForms, ValidaDataCompletaOuRecusa)
{
    MessageScript script;
    Digita(inicio, QStringLiteral("0503"));
    EXPECT_TRUE(ValidaData(funcoes, inicio, QStringLiteral("Data"), true));
    EXPECT_EQ(inicio->displayText(), QStringLiteral("05/03/2026"));
    Digita(inicio, QStringLiteral("050349"));
    EXPECT_TRUE(ValidaData(funcoes, inicio, QStringLiteral("Data"), true));
    EXPECT_EQ(inicio->displayText(), QStringLiteral("05/03/2049"));

    inicio->clear();
    EXPECT_TRUE(ValidaData(funcoes, inicio, QStringLiteral("Data"), false));
    script.Expect(QStringLiteral("Data não pode ficar em branco !"), mtAlerta);
    EXPECT_FALSE(ValidaData(funcoes, inicio, QStringLiteral("Data"), true));

    Digita(inicio, QStringLiteral("31022026"));
    script.Expect(QStringLiteral("Data Inválida !"), mtAlerta);
    EXPECT_FALSE(ValidaData(funcoes, inicio, QStringLiteral("Data"), true));
    EXPECT_EQ(inicio->displayText(), kVazia);
    script.VerifyAndClear();

    Digita(inicio, QStringLiteral("3102"));
    inicio->setEnabled(false);
    EXPECT_TRUE(ValidaData(funcoes, inicio, QStringLiteral("Data"), true));
}

TEST_F(FuncoesForms, ValidaPeriodoPeloLadoPedido)
{
    MessageScript script;
    const QString nomeInicio = QStringLiteral("Data Inicial");
    const QString nomeFim = QStringLiteral("Data Final");
    Digita(inicio, QStringLiteral("10032026"));
    Digita(fim, QStringLiteral("0503"));
    script.Expect(QStringLiteral("Data Inicial não pode ser maior que data final."), mtAlerta);
    EXPECT_FALSE(ValidaPeriodo(funcoes, inicio, fim, true, QStringLiteral("Ini"), nomeInicio, nomeFim));
    EXPECT_EQ(inicio->displayText(), kVazia);
    EXPECT_EQ(fim->displayText(), QStringLiteral("05/03/2026"));

    Digita(inicio, QStringLiteral("10032026"));
    script.Expect(QStringLiteral("Data Final não pode ser menor que data inicial."), mtAlerta);
    EXPECT_FALSE(ValidaPeriodo(funcoes, inicio, fim, false, QStringLiteral("Fim"), nomeInicio, nomeFim));
    EXPECT_EQ(fim->displayText(), kVazia);

    // An empty end only matters when the end is the side checked.
    EXPECT_TRUE(ValidaPeriodo(funcoes, inicio, fim, true, QStringLiteral("Ini"), nomeInicio, nomeFim));
    script.Expect(QStringLiteral("Data Final não pode ficar em branco!"), mtAlerta);
    EXPECT_FALSE(ValidaPeriodo(funcoes, inicio, fim, true, QStringLiteral("Fim"), nomeInicio, nomeFim));
    script.VerifyAndClear();

    Digita(fim, QStringLiteral("10032026"));
    EXPECT_TRUE(ValidaPeriodo(funcoes, inicio, fim, true, QStringLiteral("Fim"), nomeInicio, nomeFim));
    fim->setEnabled(false);
    Digita(inicio, QStringLiteral("99"));
    EXPECT_TRUE(ValidaPeriodo(funcoes, inicio, fim, true, QStringLiteral("Ini"), nomeInicio, nomeFim));
}

TEST_F(FuncoesForms, FormataGridPorTipoDeColuna)
{
    params.NDECIMAISVALOR = 2;
    QStandardItemModel modelo(2, 3);
    modelo.setData(modelo.index(0, 0), 1234.567);
    modelo.setData(modelo.index(1, 0), 2.125);
    modelo.setData(modelo.index(0, 1), QDate(2026, 3, 5));
    modelo.setData(modelo.index(0, 2), QStringLiteral("texto"));
    QTableView grid;
    grid.setModel(&modelo);
    grid.setColumnWidth(2, 33);
    FormataGrid(funcoes, &grid);

    auto* delegado = qobject_cast<QStyledItemDelegate*>(grid.itemDelegateForColumn(0));
    ASSERT_NE(delegado, nullptr);
    EXPECT_EQ(delegado->displayText(modelo.data(modelo.index(0, 0)), QLocale::c()), QStringLiteral("1234,57"));
    EXPECT_EQ(delegado->displayText(modelo.data(modelo.index(1, 0)), QLocale::c()), QStringLiteral("2,13"));
    EXPECT_EQ(grid.itemDelegateForColumn(1), nullptr);
    EXPECT_EQ(grid.columnWidth(1), grid.fontMetrics().horizontalAdvance(QStringLiteral(" 99/99/9999 ")));
    EXPECT_EQ(grid.columnWidth(2), 33);
}

TEST_F(FuncoesForms, StatusDoServidor)
{
    QLabel rotulo(&janela);
    params.HistCliBdServ = QStringLiteral("N");
    MostraStatusServidor(funcoes, &rotulo);
    EXPECT_FALSE(rotulo.isVisibleTo(&janela));

    params.HistCliBdServ = QStringLiteral("S");
    banco.servidor = true;
    MostraStatusServidor(funcoes, &rotulo);
    EXPECT_TRUE(rotulo.isVisibleTo(&janela));
    EXPECT_EQ(rotulo.text(), QStringLiteral("Servidor: On-line"));
    EXPECT_EQ(rotulo.palette().color(QPalette::WindowText), QColor(Qt::blue));

    banco.servidor = false;
    MostraStatusServidor(funcoes, &rotulo);
    EXPECT_EQ(rotulo.text(), QStringLiteral("Servidor: Off-Line"));
    EXPECT_EQ(rotulo.palette().color(QPalette::WindowText), QColor(Qt::red));
}

} // namespace
