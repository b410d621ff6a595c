// The payment-form picker through the closing's dialog factory: no form registered gives
// the message and no dialog; each way of confirming answers a form equal to the row.
#include "closing/DialogosFechamentoReais.h"
#include "closing/encerramento/forms/PesqFormPg.h"
#include "core/config/Contexto.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classFormaPagto.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

namespace {

// QStringLiteral takes only literals, so the const char* texts of the table below are converted
// with fromLatin1 instead.
#define T QStringLiteral

// Flags in the order DINHEIRO, CHEQUE, CHEQUESOMENTEAVISTA, CARTAO, CARTAOSOMENTEDEBITO,
// RECEBER, CONVENIO, TICKET, FINANCEIRA.
const QStringList kPermissoes{
    T("DINHEIRO"), T("CHEQUE"), T("CHEQUESOMENTEAVISTA"), T("CARTAO"), T("CARTAOSOMENTEDEBITO"), T("RECEBER"),
    T("CONVENIO"), T("TICKET"), T("FINANCEIRA")};
// Each letter of permissoes answers the flag at the same position in kPermissoes: "NSNSSSNSN"
// allows CHEQUE, CARTAO, CARTAOSOMENTEDEBITO, RECEBER and TICKET. The string must keep nine
// letters, or the row no longer matches the model's columns.
const struct {
    const char* codigo;
    const char* descricao;
    int preco;
    const char* permissoes;
} kFormas[] = {{"01", "A VISTA", 1, "SSSSSSSSS"},
               {"02", "PRAZO", 3, "NSNSSSNSN"},
               {"03", "CARTAO", 2, "SNNSNNSNS"},
               {"04", "SEM TABELA", 0, "SNNNNNNNN"}}; // 0: PRECOUTILIZAR null

// The database's list of payment forms, shaped as the data module returns it.
class BancoFormas : public FakeDatabase {
public:
    // Builds 12 columns, three fixed ones followed by the nine flags, and one row for each entry
    // of kFormas.
    BancoFormas()
    {
        formas.setHorizontalHeaderLabels(QStringList{T("CODIGO"), T("DESCRICAO"), T("PRECOUTILIZAR")} + kPermissoes);
        for (const auto& f : kFormas) {
            QList<QStandardItem*> linha{new QStandardItem(QString::fromLatin1(f.codigo)),
                                        new QStandardItem(QString::fromLatin1(f.descricao)), new QStandardItem};
            // Without a price table the item receives no data at all, so the model reads back an
            // invalid QVariant, which is how a null column looks. Writing 0 would be a different
            // case.
            if (f.preco > 0)
                linha[2]->setData(f.preco, Qt::EditRole);
            for (const char* p = f.permissoes; *p; ++p)
                linha << new QStandardItem(QString(QLatin1Char(*p)));
            // The model takes ownership of the items, so nothing here has to delete them.
            formas.appendRow(linha);
        }
    }
    // Answered from the same model that is handed out below, so removing the rows changes the
    // count and the list together.
    bool ContaFormasPagtoEcf() override { return formas.rowCount() > 0; }
    // Hands out a member's address: the model lives and dies with this object, and the caller must
    // not delete it.
    QAbstractItemModel* RetornaDsFormasPagtoEcf() override { return &formas; }

    QStandardItemModel formas;
};

// Packs the form into one text, so a single comparison covers all the values and a failure shows
// them side by side. The tenth flag, the freight letter, has no column in the list.
QString Resumo(const TFormaPagto& f)
{
    const bool flags[] = {f.GetDinheiro(),
                          f.GetCheque(),
                          f.GetChequeSomenteAVista(),
                          f.GetCartao(),
                          f.GetCartaoSomenteDebito(),
                          f.GetReceber(),
                          f.GetConvenio(),
                          f.GetTicket(),
                          f.GetFinanceira(),
                          f.GetCartaFrete()};
    QString s = f.GetDescricao() + u'|' + QString::number(f.GetPrecoUtilizar()) + u'|';
    for (bool b : flags)
        s += b ? u'S' : u'N';
    return s;
}

// Builds the expected text from the table itself, without going through the picker. Row 2 gives
// "CARTAO|2|SNNSNNSNSN".
QString ResumoDaLinha(int linha)
{
    const auto& f = kFormas[linha];
    // A form without a price table sells at the normal prices (table 1); a chosen form
    // never allows freight letters.
    return QString::fromLatin1(f.descricao) + u'|' + QString::number(qMax(f.preco, 1)) + u'|'
           + QString::fromLatin1(f.permissoes) + u'N';
}

class PesqFormPg : public ::testing::Test {
protected:
    PesqFormPg()
    {
        auto banco = std::make_unique<BancoFormas>();
        // The plain pointer is taken before the move; afterwards the context owns the database,
        // and this pointer is only a way to reach its rows.
        formas = banco.get();
        Contexto().InstalaDmPdvFisc(std::move(banco));
    }
    // Runs before the members are destroyed, so a window left open by a test is noticed while the
    // environment still exists.
    ~PesqFormPg() override { ExpectNoTopLevelWindow(); }

    // Declared first, so it is built before the dialogs and destroyed after them. The constructor
    // body runs once both exist and then puts the fake database in place.
    SaleEnvironment ambiente;
    DialogosFechamentoReais dialogos;
    BancoFormas* formas = nullptr;
};

QModelIndex Linha(QTableView* grade, int linha)
{
    return grade->model()->index(linha, 1);
}

// Opens the picker once for each way of closing it and compares the form returned with the row
// that should have been current.
TEST_F(PesqFormPg, ConfirmaALinhaAtual)
{
    const struct {
        const char* nome;
        std::function<void(QTableView*)> acao;
        int linha; // -1: none
    } casos[] = {
        {"duplo clique",
         [](QTableView* g) {
             // A row without a rectangle on view yields a null point, and the clicks would then
             // miss it.
             const QPoint ponto = g->visualRect(Linha(g, 1)).center();
             ASSERT_FALSE(ponto.isNull());
             // An item view receives the mouse on its viewport, so the clicks go there, while the
             // key cases address the grid itself.
             QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, ponto);
             QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponto);
         },
         1},
        {"F4",
         [](QTableView* g) {
             // The picker opens on row 0, as the case that does not move shows, so two steps down
             // reach row 2.
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_F4);
         },
         2},
        {"Enter na grade",
         [](QTableView* g) {
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_Return);
         },
         1},
        {"sem tabela de preço",
         [](QTableView* g) {
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_F4);
         },
         3},
        {"Enter sem mover", [](QTableView* g) { QTest::keyClick(g, Qt::Key_Return); }, 0},
        {"Esc",
         [](QTableView* g) {
             // Moving first proves that cancelling returns no form even when another row has
             // become current.
             QTest::keyClick(g, Qt::Key_Down);
             QTest::keyClick(g, Qt::Key_Escape);
         },
         -1},
    };
    for (const auto& c : casos) {
        ModalDriver driver;
        // Prepared before Abre, which does not return until the dialog has closed; the handler
        // works on the dialog in the meantime.
        driver.Expect<TFPesqFormPg>([&c](TFPesqFormPg* d) {
            auto* grade = d->findChild<QTableView*>(T("GridFormasPg"));
            ASSERT_EQ(d->focusWidget(), grade) << c.nome;
            c.acao(grade);
            // If the action did not close the dialog, rejecting it ends the modal loop: the case
            // then fails on its result instead of hanging.
            if (d->isVisible())
                d->reject();
        });
        const std::unique_ptr<TFormaPagto> forma = DialogosFechamento::SelecionaFormaPagto.Abre();
        EXPECT_TRUE(driver.Finish()) << c.nome;
        // A null result is turned into "nenhuma", so cancelling and choosing go through the same
        // comparison.
        EXPECT_EQ(forma ? Resumo(*forma) : T("nenhuma"), c.linha < 0 ? T("nenhuma") : ResumoDaLinha(c.linha)) << c.nome;
    }
}

TEST_F(PesqFormPg, SemFormasCadastradas)
{
    // With no rows left, ContaFormasPagtoEcf answers false, which leads to the message.
    formas->formas.removeRows(0, formas->formas.rowCount());
    MessageScript script;
    script.Expect(T("Não existe formas de pagamento cadastradas"), mtErro);
    bool abriu = false;
    QTimer vigia; // a dialog shown by mistake is closed and reported
    // Abre would block on a dialog opened by mistake. The timer still fires inside the modal event
    // loop, so it can close the window and let the test go on to fail.
    vigia.callOnTimeout([&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            abriu = true;
            modal->close();
        }
    });
    vigia.start(10);
    EXPECT_EQ(DialogosFechamento::SelecionaFormaPagto.Abre(), nullptr);
    EXPECT_FALSE(abriu);
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
