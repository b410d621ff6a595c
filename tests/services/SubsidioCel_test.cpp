// The subsidy dialog offscreen on a real till database: the price rows valid on the printer's
// movement date, the CLARO controls and their reloads, and what OK, Esc and the refused
// checks leave in the sale item.
#include "services/forms/SubsidioCel.h"

#include "core/registros/classProduto.h"
#include "data/sql/VendaTeste.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

#include <functional>

namespace {

using sql::teste::VendaTeste;
using Linha = TestDatabase::Linha;

// The literals hold accents in UTF-8, as in "PADRÃO", so they must not be read as Latin-1.
QString T(const char* texto)
{
    return QString::fromUtf8(texto);
}

QComboBox* Lista(QWidget* d, const char* nome)
{
    return FindControl<QComboBox>(d, QLatin1String(nome));
}
QTableView* Grade(QWidget* d)
{
    return FindControl<QTableView>(d, QStringLiteral("GridSubsidio"));
}

// Selects by the exact text. Changing the index fires the combo's change signal, which is what
// makes the dialog reload. A text that is not in the list gives -1 and leaves the combo with no
// selection.
void Escolhe(QWidget* d, const char* lista, const char* texto)
{
    QComboBox* c = Lista(d, lista);
    c->setCurrentIndex(c->findText(T(texto)));
}

// The grid's rows as "type price" in the order shown, the price as drawn.
QStringList LinhasGrade(QWidget* d)
{
    // Hidden columns and column 2 are left out, so a row reads as "0101 90,00". The display text
    // is taken, not the stored number, which makes the decimal comma and the two places part of
    // the check.
    const QAbstractItemModel* m = Grade(d)->model();
    QStringList linhas;
    for (int l = 0; l < m->rowCount(); ++l) {
        QStringList celulas;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!Grade(d)->isColumnHidden(c) && c != 2)
                celulas << m->index(l, c).data().toString();
        linhas << celulas.join(u' ');
    }
    return linhas;
}

// Enters the grid on `linha` (0 the first) and presses F4.
void EscolheLinha(QWidget* d, int linha)
{
    // Focus comes first because OK refuses when the grid was never entered, as the refusal test
    // shows. Each Down moves one row on from the first.
    QTableView* grade = Grade(d);
    grade->setFocus();
    for (int i = 0; i < linha; ++i)
        QTest::keyClick(grade, Qt::Key_Down);
    QTest::keyClick(grade, Qt::Key_F4);
}

// A CLARO shop in SP with price table T1, one promotion and one telephone on sale. Each test
// changes only what it needs, and the item's starting values tell whether the dialog wrote to it.
class SubsidioCel : public ::testing::Test {
protected:
    SubsidioCel()
    {
        v.params().ParaWEB.NomeOperadora = QStringLiteral("claro");
        v.params().ParaWEB.UFOperadora = QStringLiteral("SP");
        v.params().ParaWEB.PrecoParcela = QStringLiteral("S");
        v.params().ParaWEB.ProdutosChip = QStringLiteral("CHIP1");
        // Shows the test-offer check box, which does not depend on the operator: the VIVO test
        // finds it visible too.
        v.params().ParaWEB2.ExibeClaroTeste = true;
        v.params().Filiais.Tabela = QStringLiteral("T1");
        v.params().LocalConfig.NDECIMAISVALOR = 2;
        // The last value is the plan type, which is copied to the item and decides whether
        // portability is accepted; 0104 has type 4 for that reason.
        v.banco.Insere(QStringLiteral("TipoVenda"), {Tipo("0101", "PLANO CONTROLE", "2"), Tipo("0104", "PRE PAGO", "4"),
                                                     Tipo("1099", "CHIP AVULSO", "0")});
        // The movement date is 15/03/2024: the row of 01/03 holds, that of 01/04 is not yet.
        v.banco.Insere(
            QStringLiteral("PrecoOperadora"),
            {Preco("0101", "T1", 0, 0, QDate(2024, 1, 1), 100), Preco("0101", "T1", 0, 0, QDate(2024, 3, 1), 90),
             Preco("0101", "T1", 0, 0, QDate(2024, 4, 1), 80), Preco("0104", "T1", 0, 0, QDate(2024, 2, 1), 50),
             Preco("0101", "TI", 0, 0, QDate(2024, 1, 1), 70), Preco("0101", "T1", 6, 0, QDate(2024, 1, 1), 120),
             Preco("0104", "T1", 0, 12, QDate(2024, 1, 1), 40)});
        // Valid through the whole of 2024, so it covers the movement date and is offered in the
        // combo as "12 - PROMO".
        v.banco.Insere(QStringLiteral("PROMOCAOCLARO"), {{{T("CODPROMO"), 12},
                                                          {T("DESCPROMO"), T("PROMO")},
                                                          {T("DATAINICIAL"), QDate(2024, 1, 1)},
                                                          {T("DATAFINAL"), QDate(2024, 12, 31)}}});
        item.SetCodProd(QStringLiteral("CEL1"));
        item.SetReferencia(QStringLiteral("CEL1"));
        item.SetDescricao(QStringLiteral("CELULAR UM"));
        item.SetPreco(500);
        // A type that none of the inserted rows has, so finding 9999 afterwards proves that the
        // item was left alone. The price of 500 serves the same end.
        item.SetCodTVenda(QStringLiteral("9999"));
    }

    static Linha Tipo(const char* codigo, const char* descricao, const char* plano)
    {
        return {{T("CodTVenda"), T(codigo)}, {T("Descricao"), T(descricao)}, {T("TipoPlano"), T(plano)}};
    }
    // One price row for CEL1. Type, table, instalments and promotion together make the key, and
    // the start date picks among rows that share it. The service code "000000" is the one that
    // Informa passes to the dialog.
    static Linha Preco(const char* tipo, const char* tabela, int parcelas, int promocao, const QDate& inicio,
                       double preco)
    {
        return {{T("Referencia"), T("CEL1")},  {T("CodTVenda"), T(tipo)}, {T("NumeroParcelas"), parcelas},
                {T("Tabela"), T(tabela)},      {T("CodPromo"), promocao}, {T("CodServ"), T("000000")},
                {T("InicioVigencia"), inicio}, {T("Preco"), preco},       {T("ChipGratis"), T("N")}};
    }

    // Runs the dialog with `acao`; Esc closes it when the action left it open.
    bool Informa(const std::function<void(TFSubsidioCel*)>& acao, bool* ficouAberto = nullptr)
    {
        // The action is registered before InformaSubsidio, which blocks until the dialog closes.
        // Whether it was still open after the action is kept apart from the result, because a
        // refused OK followed by Esc and a plain Esc both return false.
        ModalDriver driver;
        bool aberto = false;
        driver.Expect<TFSubsidioCel>([&](TFSubsidioCel* d) {
            acao(d);
            aberto = d->isVisible();
            // Without this Esc a refused OK would leave the modal dialog open and the test
            // waiting.
            if (aberto)
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        TFSubsidioCel dialogo;
        const bool resultado = dialogo.InformaSubsidio(item, QStringLiteral("000000"));
        EXPECT_TRUE(driver.Finish());
        if (ficouAberto)
            *ficouAberto = aberto;
        return resultado;
    }

    VendaTeste v;
    // The dialog writes straight into this item, so the tests read their results here after
    // Informa returns.
    TProduto item;
};

TEST_F(SubsidioCel, OutraOperadoraMostraAsLinhasVigentesSemOsControlesDaClaro)
{
    v.params().ParaWEB.NomeOperadora = QStringLiteral("VIVO");
    QStringList linhas;
    QList<bool> visiveis;
    int altura = 0;
    Informa([&](TFSubsidioCel* d) {
        linhas = LinhasGrade(d);
        // Visibility is read inside the action, since every control counts as hidden once the
        // dialog has closed.
        for (const char* nome : {"MostraTabela", "MostraPromocao", "TipoPreco"})
            visiveis << Lista(d, nome)->isVisible();
        visiveis << FindControl<QCheckBox>(d, QStringLiteral("CkClaroTeste"))->isVisible();
        altura = FindControl<QWidget>(d, QStringLiteral("PanelOperacao"))->height();
    });
    // Sorted because 0104 appears twice here and the order of its two rows is not what is being
    // tested.
    linhas.sort();
    // For 0101 the starts are 01/01 at 100, 01/03 at 90 and 01/04 at 80; on 15/03 the second
    // holds. 0104 keeps both 50 and 40 because they belong to different promotions. The 70 is from
    // table TI and the 120 is for six instalments, so neither shows.
    EXPECT_EQ(linhas, (QStringList{T("0101 90,00"), T("0104 40,00"), T("0104 50,00")}))
        << "every promotion's row, each at its latest start not after the day";
    EXPECT_EQ(visiveis, (QList<bool>{false, false, false, true}));
    EXPECT_EQ(altura, 89);
    EXPECT_EQ(item.GetCodTVenda(), T("9999"));
}

TEST_F(SubsidioCel, ClaroTrocaTabelaTipoDePrecoEPromocao)
{
    QStringList visiveis, linhas;
    QString legenda;
    // Starts as true so that the check at the end cannot pass if the action never ran.
    bool promocaoHabilitada = true;
    Informa([&](TFSubsidioCel* d) {
        for (const char* nome : {"MostraTabela", "MostraPromocao", "TipoPreco"})
            if (Lista(d, nome)->isVisible())
                visiveis << T(nome);
        legenda = FindControl<QCheckBox>(d, QStringLiteral("CkClaroTeste"))->text();
        // First load for CLARO: standard table, cash price, no promotion. Unlike the other
        // operator's list, the 40 of promotion 12 is missing.
        linhas << LinhasGrade(d).join(u'|');
        // A chosen promotion narrows the grid to its own rows, which leaves only 0104 at 40.
        Escolhe(d, "MostraPromocao", "12 - PROMO");
        linhas << LinhasGrade(d).join(u'|');
        // The trade-in table reads the rows stored under TI, here the single one at 70.
        Escolhe(d, "MostraTabela", "2 - TABELA TRADE IN");
        promocaoHabilitada =
            Lista(d, "MostraPromocao")->isEnabled() || !Lista(d, "MostraPromocao")->currentText().isEmpty();
        linhas << LinhasGrade(d).join(u'|');
        // The table goes back first because the instalment price of 120 is stored under T1. The
        // promotion stays cleared, so "A PRAZO" finds that row alone.
        Escolhe(d, "MostraTabela", "1 - TABELA PADRÃO");
        Escolhe(d, "TipoPreco", "A PRAZO");
        linhas << LinhasGrade(d).join(u'|');
    });
    EXPECT_EQ(visiveis, (QStringList{T("MostraTabela"), T("MostraPromocao"), T("TipoPreco")}));
    EXPECT_EQ(legenda, T("CLARO TESTE"));
    EXPECT_EQ(linhas, (QStringList{T("0101 90,00|0104 50,00"), T("0104 40,00"), T("0101 70,00"), T("0101 120,00")}));
    EXPECT_FALSE(promocaoHabilitada) << "the trade-in table clears and disables the promotion";
}

TEST_F(SubsidioCel, LinhaEscolhidaComF4GravaNoItem)
{
    const bool ok = Informa([&](TFSubsidioCel* d) {
        // The operation is kept as the number in front of the text, so this choice is stored as 5.
        Escolhe(d, "Operacao", "5 - UPGRADE DE APARELHO");
        FindControl<QCheckBox>(d, QStringLiteral("CkClaroTeste"))->setChecked(true);
        // Row 1 is the second one, 0104 at 50, as the first load orders them. Type, price, plan,
        // table and promotion below all come from that row.
        EscolheLinha(d, 1);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(item.GetCodTVenda(), T("0104"));
    EXPECT_DOUBLE_EQ(item.GetPreco(), 50);
    EXPECT_EQ(item.GetTipoPlano(), T("4"));
    EXPECT_EQ(item.GetOperacao(), 5);
    EXPECT_TRUE(item.GetOfertaTeste());
    EXPECT_EQ(item.GetChipGratis(), T("N"));
    EXPECT_EQ(item.GetTabelaPreco(), T("T1"));
    EXPECT_EQ(item.GetCodPromocao(), 0);
}

TEST_F(SubsidioCel, ChipDeTesteDaClaroSaiPorUmCentavo)
{
    // Only the product code changes. The reference stays CEL1, by which the price rows are found,
    // and CHIP1 is listed in ProdutosChip, which is what makes this item a chip.
    item.SetCodProd(QStringLiteral("CHIP1"));
    ASSERT_TRUE(Informa([&](TFSubsidioCel* d) {
        FindControl<QCheckBox>(d, QStringLiteral("CkClaroTeste"))->setChecked(true);
        // The row taken is 0101 at 90. Its plan type still goes to the item, but for a chip with
        // the test offer ticked the price becomes 0.01.
        EscolheLinha(d, 0);
    }));
    EXPECT_EQ(item.GetTipoPlano(), T("2"));
    EXPECT_DOUBLE_EQ(item.GetPreco(), 0.01);
}

TEST_F(SubsidioCel, EscDevolveFalsoEDeixaOItem)
{
    EXPECT_FALSE(Informa([](TFSubsidioCel*) {}));
    EXPECT_EQ(item.GetCodTVenda(), T("9999"));
    EXPECT_DOUBLE_EQ(item.GetPreco(), 500);
    EXPECT_EQ(item.GetOperacao(), 0);
}

TEST_F(SubsidioCel, RecusasDoOkDeixamODialogoAberto)
{
    // One refused OK: what is done in the dialog, and the text and kind of the message it must
    // raise.
    struct Caso {
        const char* nome;
        std::function<void(TFSubsidioCel*)> acao;
        QString mensagem;
        int tipo;
    };
    const QString semPlano = T("Não foi selecionado nenhum plano!");
    // In the first case the grid has rows but F4 comes from outside it, so none counts as chosen.
    // In the second, operation 7 must keep the trade-in row of 0101 out of the grid, or F4 would
    // accept it. In the third, row 1 is 0104 with plan type 4, which portability refuses with an
    // error instead of an alert.
    const Caso casos[] = {
        {"linhas sem entrar na grade", [](TFSubsidioCel* d) { QTest::keyClick(KeyTarget(d), Qt::Key_F4); }, semPlano,
         mtAlerta},
        {"grade vazia",
         [](TFSubsidioCel* d) {
             Escolhe(d, "Operacao", "7 - NENHUM");
             Escolhe(d, "MostraTabela", "2 - TABELA TRADE IN");
             EscolheLinha(d, 0);
         },
         semPlano, mtAlerta},
        {"portabilidade com plano 4",
         [](TFSubsidioCel* d) {
             Escolhe(d, "Operacao", "10 - PORTABILIDADE");
             EscolheLinha(d, 1);
         },
         T("Plano inválido para o processo de Portabilidade, favor escolher um plano Pré, Pós, Controle ou Família."),
         mtErro},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new script for each case, set up before the dialog opens because the message appears
        // while Informa is still running.
        MessageScript script;
        script.Expect(c.mensagem, c.tipo);
        bool aberto = false;
        EXPECT_FALSE(Informa(c.acao, &aberto));
        // The refusal must return to the dialog so that the operator can correct the choice; the
        // false result comes from the Esc that Informa sends afterwards.
        EXPECT_TRUE(aberto);
        // The cases share one item, which works only as long as no refusal writes to it.
        EXPECT_EQ(item.GetCodTVenda(), T("9999"));
    }
    ExpectNoTopLevelWindow();
}

} // namespace
