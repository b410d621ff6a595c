/*
 * Exercises the form helpers on real widgets: completing and checking dates, checking a period,
 * formatting a grid by column type and showing the server status. The fixture supplies a window
 * with two masked date edits, a clock fixed in March 2026 and the fake printer and database behind
 * `funcoes`. A test types digits or fills a model, calls the helper and compares the widget's
 * text, while MessageScript holds the alerts that the call is expected to raise.
 */
#include "FuncoesVorpaneApoio.h"

#include "core/config/forms/FuncoesForms.h"

#include <QtCore/QIdentityProxyModel>
#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// What displayText() gives for an empty edit: the mask keeps its slashes and shows an underscore
// for each missing digit.
const QString kVazia = QStringLiteral("__/__/____");

// The window is declared before the edits because they take it as parent in their initializers. It
// also owns them, so they need no delete.
class FuncoesForms : public FuncoesComFalsos {
protected:
    // Supplies the year for dates typed without one: 0503 becomes 05/03/2026.
    FixedClockGuard relogio{QDateTime(QDate(2026, 3, 20), QTime(9, 0))};
    QWidget janela;
    QLineEdit* inicio = new QLineEdit(&janela);
    QLineEdit* fim = new QLineEdit(&janela);

    void SetUp() override
    {
        // The base SetUp connects the fakes to `funcoes`; without it the helpers would have no
        // printer, database or parameters.
        FuncoesComFalsos::SetUp();
        auto* layout = new QVBoxLayout(&janela);
        for (QLineEdit* edit : {inicio, fim}) {
            edit->setInputMask(QStringLiteral("99/99/9999;_"));
            layout->addWidget(edit);
        }
        janela.show();
    }

    // Takes digits alone, since the mask skips its own slashes: 0503 gives 05/03/____. The cursor
    // goes to the start first because typing fills the mask from wherever it stands.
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

    // The last argument says whether the date is required: a blank edit passes silently with false
    // and raises the alert with true.
    inicio->clear();
    EXPECT_TRUE(ValidaData(funcoes, inicio, QStringLiteral("Data"), false));
    script.Expect(QStringLiteral("Data não pode ficar em branco !"), mtAlerta);
    EXPECT_FALSE(ValidaData(funcoes, inicio, QStringLiteral("Data"), true));

    // Complete but not in the calendar, so it is refused and the edit is emptied for retyping.
    Digita(inicio, QStringLiteral("31022026"));
    script.Expect(QStringLiteral("Data Inválida !"), mtAlerta);
    EXPECT_FALSE(ValidaData(funcoes, inicio, QStringLiteral("Data"), true));
    EXPECT_EQ(inicio->displayText(), kVazia);
    script.VerifyAndClear();

    // This would complete to 31 February, yet a disabled edit is not checked and passes. The
    // digits go in before it is disabled, because a disabled widget ignores keys.
    Digita(inicio, QStringLiteral("3102"));
    inicio->setEnabled(false);
    EXPECT_TRUE(ValidaData(funcoes, inicio, QStringLiteral("Data"), true));
}

TEST_F(FuncoesForms, ValidaPeriodoPeloLadoPedido)
{
    MessageScript script;
    const QString nomeInicio = QStringLiteral("Data Inicial");
    const QString nomeFim = QStringLiteral("Data Final");
    // The start is later than the end. The side given, Ini or Fim, decides which edit is blamed
    // and emptied; the other keeps its date, here completed from 0503 to 05/03/2026.
    Digita(inicio, QStringLiteral("10032026"));
    Digita(fim, QStringLiteral("0503"));
    script.Expect(QStringLiteral("Data Inicial não pode ser maior que data final."), mtAlerta);
    EXPECT_FALSE(ValidaPeriodo(funcoes, inicio, fim, true, QStringLiteral("Ini"), nomeInicio, nomeFim));
    EXPECT_EQ(inicio->displayText(), kVazia);
    EXPECT_EQ(fim->displayText(), QStringLiteral("05/03/2026"));

    // Only the start is retyped, as the refusal above emptied it; the end still holds 05/03/2026.
    Digita(inicio, QStringLiteral("10032026"));
    script.Expect(QStringLiteral("Data Final não pode ser menor que data inicial."), mtAlerta);
    EXPECT_FALSE(ValidaPeriodo(funcoes, inicio, fim, false, QStringLiteral("Fim"), nomeInicio, nomeFim));
    EXPECT_EQ(fim->displayText(), kVazia);

    // An empty end only matters when the end is the side checked.
    EXPECT_TRUE(ValidaPeriodo(funcoes, inicio, fim, true, QStringLiteral("Ini"), nomeInicio, nomeFim));
    script.Expect(QStringLiteral("Data Final não pode ficar em branco!"), mtAlerta);
    EXPECT_FALSE(ValidaPeriodo(funcoes, inicio, fim, true, QStringLiteral("Fim"), nomeInicio, nomeFim));
    script.VerifyAndClear();

    // Start and end on the same day form a valid period.
    Digita(fim, QStringLiteral("10032026"));
    EXPECT_TRUE(ValidaPeriodo(funcoes, inicio, fim, true, QStringLiteral("Fim"), nomeInicio, nomeFim));
    // One disabled edit is enough to skip the check: with the end disabled even a start of just 99
    // is accepted.
    fim->setEnabled(false);
    Digita(inicio, QStringLiteral("99"));
    EXPECT_TRUE(ValidaPeriodo(funcoes, inicio, fim, true, QStringLiteral("Ini"), nomeInicio, nomeFim));
}

// A search model: its display role is the value as the database wrote it, the edit role
// the value in its own kind.
class ModeloComoPesquisa : public QIdentityProxyModel {
public:
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        // The value is read through the edit role to keep its type. As display text 2.125 becomes
        // "2,125", not rounded to two decimals, so the expected "2,13" can only come from the
        // grid's formatting.
        const QVariant valor = QIdentityProxyModel::data(indice, Qt::EditRole);
        if (papel == Qt::DisplayRole)
            return valor.metaType().id() == QMetaType::Double ? QString::number(valor.toDouble()).replace(u'.', u',')
                                                              : valor.toString();
        return QIdentityProxyModel::data(indice, papel);
    }
};

// The text a grid cell shows, as its delegate writes it.
QString TextoDaCelula(const QTableView& grid, int linha, int coluna)
{
    const QModelIndex indice = grid.model()->index(linha, coluna);
    // A column without a delegate of its own falls back to the grid's default one. The raw value
    // is passed with the C locale, so a decimal comma in the result is the delegate's work.
    auto* delegado = qobject_cast<QStyledItemDelegate*>(grid.itemDelegateForIndex(indice));
    return delegado ? delegado->displayText(indice.data(Qt::EditRole), QLocale::c()) : indice.data().toString();
}

TEST_F(FuncoesForms, FormataGridPorTipoDeColuna)
{
    params.NDECIMAISVALOR = 2;
    // Source, proxy and grid are declared in this order so that they are destroyed in reverse,
    // each before the model it reads.
    QStandardItemModel fonte(2, 4);
    fonte.setData(fonte.index(0, 0), 1234.567);
    fonte.setData(fonte.index(1, 0), 2.125);
    fonte.setData(fonte.index(0, 1), QDate(2026, 3, 5));
    fonte.setData(fonte.index(1, 1), QDateTime(QDate(2026, 3, 6), QTime(14, 30)));
    fonte.setData(fonte.index(0, 2), QStringLiteral("texto"));
    fonte.setData(fonte.index(0, 3), QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    ModeloComoPesquisa modelo;
    modelo.setSourceModel(&fonte);
    QTableView grid;
    grid.setModel(&modelo);
    // An odd width, so that any change to the text column would be noticed.
    grid.setColumnWidth(2, 33);
    FormataGrid(funcoes, &grid);
    FormataGrid(funcoes, &grid); // every search formats again

    EXPECT_EQ(TextoDaCelula(grid, 0, 0), QStringLiteral("1234,57"));
    // 2.125 is exact in binary and thus a true tie; the expected result rounds it up, where
    // rounding to even would give 2,12.
    EXPECT_EQ(TextoDaCelula(grid, 1, 0), QStringLiteral("2,13"));
    EXPECT_EQ(TextoDaCelula(grid, 0, 1), QStringLiteral("05/03/2026"));
    EXPECT_EQ(TextoDaCelula(grid, 1, 1), QStringLiteral("06/03/2026 14:30:00"));
    // A time of midnight is left out, while 14:30 in the other date column is shown.
    EXPECT_EQ(TextoDaCelula(grid, 0, 3), QStringLiteral("31/12/2026"));
    EXPECT_EQ(grid.itemDelegateForColumn(2), nullptr);
    // Delegates left over from the first of the two formatting runs would bring the count to
    // seven.
    EXPECT_EQ(grid.findChildren<QStyledItemDelegate*>().size(), 1 + 3)
        << "the grid's own delegate and one per formatted column";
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
    // A label created after its window was shown stays hidden until it is shown itself, so this
    // proves that the helper did so.
    EXPECT_TRUE(rotulo.isVisibleTo(&janela));
    EXPECT_EQ(rotulo.text(), QStringLiteral("Servidor: On-line"));
    EXPECT_EQ(rotulo.palette().color(QPalette::WindowText), QColor(Qt::blue));

    banco.servidor = false;
    MostraStatusServidor(funcoes, &rotulo);
    EXPECT_EQ(rotulo.text(), QStringLiteral("Servidor: Off-Line"));
    EXPECT_EQ(rotulo.palette().color(QPalette::WindowText), QColor(Qt::red));
}

} // namespace
