// The history frame on the customer search that the sale screen opens as a consultation,
// over the demo database: the name, the figures of "Visualizar Pedido", the average
// switch, the notes window, the photos, and no history at all without an SQL back end.
#include "closing/PesquisasDemo.h"
#include "closing/historico/forms/HistoricoCliFrame.h"
#include "closing/historico/forms/HistoricoCliPagina.h"
#include "closing/pesquisas/forms/PesqClienteECF.h"
#include "core/config/Mensagem.h"
#include "core/controle/Dialogos.h"
#include "data/sql/kit/ConsultaSqlFirebird.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

namespace {

#define T QStringLiteral

// Replaces two process-wide factories, the one for the history and the one for SQL queries, and
// puts the previous ones back when the test ends.
class HistoricoCliTela : public PesquisasDemo {
protected:
    HistoricoCliTela()
    {
        // The averages depend on today's date, so the clock is fixed before any dialog opens.
        ambiente.relogio.clock().Define(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        // The Define call returns the factory it replaces. Clearing first saves that one for the
        // destructor and leaves the place empty for the registration that follows.
        historicoAnterior_ = DefineHistoricoCli({});
        RegistraHistoricoCli();
        consultaAnterior_ = DefineConsultaSql(CriaConsultaSqlFirebird);
    }
    // The factories outlive the fixture; without this, tests that run later in the same process
    // would find the ones set here.
    ~HistoricoCliTela() override
    {
        DefineHistoricoCli(historicoAnterior_);
        DefineConsultaSql(consultaAnterior_);
    }

    // Searches by the start of the name, then confirms with F4. With a history available this
    // leads to the history frame and the dialog stays open; without one, the same key ends the
    // consultation, which the last test relies on.
    static void AbreHistorico(QWidget* d)
    {
        auto* edit = FindControl<QLineEdit>(d, T("EdtCliente"));
        edit->setFocus();
        TypeText(edit, T("MAR"));
        QTest::keyClick(edit, Qt::Key_Return);
        // The key target is looked up after the search has run, so the key goes where the dialog
        // then expects it.
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    }
    static QString Texto(QWidget* d, const char* nome) { return FindControl<QLabel>(d, QLatin1String(nome))->text(); }
    // Reads the column straight from the database, so the check covers what was stored and not
    // just what the frame shows.
    QString HistMedia3Meses()
    {
        sql::Consulta q(banco.con(), T("SELECT HistMedia3Meses FROM ParaCad"));
        q.Abre();
        return q.CampoPorNome("HistMedia3Meses").Texto();
    }
    // Makes the named page current. The tests take no further step to load its contents before
    // reading them.
    static QWidget* Aba(QWidget* d, const char* nome)
    {
        auto* paginas = FindControl<QTabWidget>(d, T("PageHistorico"));
        QWidget* aba = FindControl<QWidget>(d, QLatin1String(nome));
        paginas->setCurrentWidget(aba);
        return aba;
    }

    CriaHistoricoCli historicoAnterior_;
    CriaConsultaSql consultaAnterior_;
};

// Each Expect handles one dialog, in the order they open. The notes window opens while the first
// step is still running, from inside the ExibirAnotacoes1 trigger, so its step is queued second
// although it finishes first.
TEST_F(HistoricoCliTela, NomeFigurasMediaEAnotacoes)
{
    MessageScript script;
    QString media3Meses;
    ModalDriver driver;
    driver
        .Expect<TFPesqClienteECF>([&](TFPesqClienteECF* d) {
            AbreHistorico(d);
            EXPECT_EQ(Texto(d, "PNomeCliente"), T("MARIA DA CONCEIÇÃO SILVA"));
            // The first tab opens with the customer's delays and protests; the purchases wait
            // for a view box.
            EXPECT_EQ(Texto(d, "LbProtestado"), T("Não"));
            EXPECT_FALSE(Texto(d, "LbMaiorAtraso").isEmpty());
            EXPECT_EQ(Texto(d, "LbTotalPedidos"), QString());
            QTest::mouseClick(FindControl<QCheckBox>(d, T("CheckPedido")), Qt::LeftButton);
            EXPECT_EQ(Texto(d, "LbTotalPedidos"), T("3"));
            EXPECT_EQ(Texto(d, "LbTotalCompra"), T("299,20"));
            EXPECT_EQ(Texto(d, "LbCodigoMaior"), T("00000101"));
            EXPECT_EQ(Texto(d, "LbTituloMediaMensal"), T("Média Mensal:"));
            EXPECT_EQ(Texto(d, "LbMediaMensal"), T("14,25")) << "299,20 over 21 months";
            EXPECT_EQ(Texto(d, "LbProtestado"), T("Não"));
            EXPECT_EQ(Texto(d, "LbCartorio"), T("Não")) << "empty notary setting";

            // Switching the average has to store the setting and refresh the figures at once. The
            // stored value is read here, while the dialog is open, and compared after it has
            // closed.
            d->findChild<QAction*>(T("UsaMedia1"))->trigger();
            media3Meses = HistMedia3Meses();
            EXPECT_EQ(Texto(d, "LbTituloMediaMensal"), T("Média (3 meses):"));
            EXPECT_EQ(Texto(d, "LbMediaMensal"), T("16,60")) << "49,80 in the last 90 days, over 3";

            Aba(d, "FichaVencimentos");
            auto* grade = FindControl<QTableView>(d, T("GridVencCli"));
            // Stops this step if the count differs, because the checks below address row 0 of the
            // grid.
            ASSERT_EQ(grade->model()->rowCount(), 2);
            // The alignment role also carries vertical flags, so the horizontal part is masked out
            // before comparing.
            const auto alinhamento = [&](int coluna) {
                return grade->model()->index(0, coluna).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
            };
            EXPECT_EQ(alinhamento(4), int(Qt::AlignRight)) << "amounts stand to the right";
            EXPECT_NE(alinhamento(3), int(Qt::AlignRight)) << "the document does not";
            // The current row selects the document whose notes are shown, so it is set before the
            // action is triggered.
            grade->setCurrentIndex(grade->model()->index(0, 0));
            d->findChild<QAction*>(T("ExibirAnotacoes1"))->trigger(); // the notes window: next step
            // Reached after the notes window has closed; the memo must not be left showing in the
            // search dialog.
            EXPECT_FALSE(FindControl<QPlainTextEdit>(d, T("MAnotacoes"))->isVisible());
            d->done(QDialog::Rejected);
        })
        .Expect<QDialog>([](QDialog* notas) {
            EXPECT_EQ(notas->windowTitle(), T("Anotações"));
            auto* memo = notas->findChild<QPlainTextEdit*>(T("MAnotacoes"));
            ASSERT_NE(memo, nullptr);
            EXPECT_EQ(memo->toPlainText(), T("Cliente pediu prorrogação por telefone."));
            // The key goes to the memo because that is where the focus would be while reading; the
            // window has to close from there too.
            QTest::keyClick(memo, Qt::Key_Escape);
            EXPECT_FALSE(notas->isVisible()) << "Esc in the memo closes the window";
        });
    // The steps are queued beforehand because opening the dialog does not return until it is
    // closed.
    Dialogos::PesquisaCliente.Abre();
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(media3Meses, T("S"));
}

// Stores plain text bytes as the customer's photo. Opening the photo page must give the message
// and leave the picture empty, with the dialog still usable.
TEST_F(HistoricoCliTela, FotoQueNaoEImagem)
{
    sql::Consulta q(banco.con(), T("INSERT INTO FotoCliente (CodCliente, Sequencia, Foto) VALUES ('00000001', 1, :F)"));
    // Bound as a binary parameter, so the bytes reach the column unchanged.
    q.DefineBlobBinario(T("F"), QByteArray("nada de imagem"));
    q.Executa();
    MessageScript script;
    script.Expect(T("Não foi possível carregar a imagem!"), mtInformacao);
    ModalDriver driver;
    driver.Expect<TFPesqClienteECF>([&](TFPesqClienteECF* d) {
        AbreHistorico(d);
        // Choosing the page is what loads the photo, so the scripted message belongs to this step.
        Aba(d, "PageFotos");
        EXPECT_TRUE(FindControl<QLabel>(d, T("Imagem"))->pixmap().isNull());
        d->done(QDialog::Rejected);
    });
    Dialogos::PesquisaCliente.Abre();
    EXPECT_TRUE(driver.Finish());
}

// Table files give the history no connection: no tab, no popup, OK ends the consultation.
TEST_F(HistoricoCliTela, SemBancoSqlNaoHaHistorico)
{
    // A data module like the usual test one, except that it offers no local SQL connection.
    class DmSemSql : public DmTeste {
    public:
        TConexaoSql* RetornaConexaoLocal() override { return nullptr; }
    };
    auto dm = std::make_unique<DmSemSql>();
    // Created before it is installed, since the context takes ownership on the next line and the
    // dialogs then use it through there.
    dm->Create();
    Contexto().InstalaDmPdvFisc(std::move(dm));
    MessageScript script;
    ModalDriver driver;
    driver.Expect<TFPesqClienteECF>([&](TFPesqClienteECF* d) {
        auto* paginas = FindControl<QTabWidget>(d, T("PagePesquisa"));
        // Index 1 is the history's tab; the page may exist but must not be shown.
        EXPECT_FALSE(paginas->isTabVisible(1));
        EXPECT_TRUE(d->findChildren<QMenu*>(T("PopUpGridCliente")).isEmpty());
        AbreHistorico(d);
        EXPECT_FALSE(d->isVisible()) << "OK ends the consultation as at level 0";
    });
    Dialogos::PesquisaCliente.Abre();
    EXPECT_TRUE(driver.Finish());
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
