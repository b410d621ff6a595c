// The fiscal menu on screen (offscreen): its buttons as the settings show them, the keys,
// the gates of the DAV and movement buttons, and a failing button that leaves the menu
// usable.
#include "fiscal/forms/MenuFiscal.h"

#include "BancoFiscal.h"
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Stands in for the data module with a machine lookup that raises on every call. The text of the
// exception matters: the failing-button test expects this same wording in the error message the
// menu shows.
class BancoQueFalha : public BancoFiscal {
public:
    std::unique_ptr<TCursorLinhas> BuscaMaquinasEmpresa(const QString&) override
    {
        throw std::runtime_error("conexão perdida");
    }
};

class MenuFiscalForm : public ::testing::Test {
protected:
    // The data module goes in before the menu opens, and the context takes ownership of it. The
    // check in TearDown reports a window left open in the very test that left it.
    void SetUp() override { Contexto().InstalaDmPdvFisc(std::make_unique<BancoQueFalha>()); }
    void TearDown() override { ExpectNoTopLevelWindow(); }

    // Opens the menu through the registered seam and runs the steps in it.
    void NoMenu(const std::function<void(TFMenuFiscal*)>& passos)
    {
        // Registration comes first because Abre() goes through the registered seam, and the steps
        // are queued before the call because they run while the menu is open.
        RegistraDialogosFiscais();
        ModalDriver driver;
        driver.Expect<TFMenuFiscal>([&](TFMenuFiscal* m) {
            passos(m);
            // The steps may close the menu themselves, as the key test does with Escape. The key
            // is sent only to a menu still on screen, so that Abre() can return.
            if (m->isVisible())
                QTest::keyClick(KeyTarget(m), Qt::Key_Escape);
        });
        Dialogos::MenuFiscal.Abre();
        EXPECT_TRUE(driver.Finish());
        // The registrations outlive the fixture, so they are cleared here to keep one test's
        // dialogs from reaching the next.
        Dialogos::MenuFiscal.Registra(nullptr);
        Dialogos::GeraSintegraECF.Registra(nullptr);
    }
    static void Clica(TFMenuFiscal* m, const char* botao)
    {
        // The button is looked up by its object name and gets a real mouse click, so a disabled
        // button would not react as it would to a direct call of its handler.
        QTest::mouseClick(FindControl<QPushButton>(m, QString::fromLatin1(botao)), Qt::LeftButton);
    }

    // Being a member, it is built before SetUp runs and destroyed after TearDown, so the settings
    // and the printer outlive every menu opened in between.
    SaleEnvironment ambiente_;
};

} // namespace

TEST_F(MenuFiscalForm, BotoesComoOsParametrosMostram)
{
    // Both settings change together, so the expectations below can all be written in terms of
    // cat52.
    struct Caso {
        bool cat52;
        const char* posto;
    } casos[] = {{false, "N"}, {true, "S"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.posto);
        ambiente_.params().ParamEcf.usacat52 = c.cat52;
        ambiente_.params().ParamEcf.UsaPosto = QLatin1String(c.posto);
        // Removing the folder first gives the check after the menu closes its meaning: the folder
        // can exist again only if opening the menu created it.
        QDir(Funcoes()->PastaArquivosFiscais()).removeRecursively();
        NoMenu([&](TFMenuFiscal* m) {
            EXPECT_EQ(m->windowTitle(), QStringLiteral("Menu Fiscal"));
            EXPECT_EQ(m->BtGeraCat52->isVisible(), c.cat52);
            EXPECT_EQ(m->BtAbastPendente->isVisible(), c.cat52);
            EXPECT_EQ(m->BtEncerrantes->isVisible(), c.cat52);
            // No period-sales opening is installed here, so the button stays disabled; the last
            // test installs one and finds it enabled.
            EXPECT_FALSE(m->BtVendaPeriodo->isEnabled());
            // A hidden button leaves no hole: the next one takes its place.
            auto* grade = static_cast<QGridLayout*>(m->BtArqMercadorias->parentWidget()->layout());
            int linha = 0, coluna = 0, linhas = 0, colunas = 0;
            grade->getItemPosition(grade->indexOf(m->BtArqMercadorias), &linha, &coluna, &linhas, &colunas);
            // The same button sits in column 2 while the cat52 buttons show and moves to column 1
            // when they are hidden.
            EXPECT_EQ(coluna, c.cat52 ? 2 : 1);
            EXPECT_EQ(m->BtArqDAVEmitidos->text(), QStringLiteral("D&AV Emitidos <Arq. Eletrônico> "));
            EXPECT_EQ(m->BtMeiosPgto->toolTip(), QStringLiteral("Relatório Gerencial de Meios de Pagamento"));
            EXPECT_EQ(QApplication::focusWidget(), m->BtLeituraX);
        });
        EXPECT_TRUE(QDir(Funcoes()->PastaArquivosFiscais()).exists());
    }
}

TEST_F(MenuFiscalForm, PortoesDosDavsEDoMovimento)
{
    // All three import settings are off, so both DAV buttons must stop at the message instead of
    // going on.
    ambiente_.params().ParamEcf.ImportaOrcamento = ambiente_.params().ParamEcf.ImportaPedido =
        ambiente_.params().ParamEcf.ImpDocAuxVenda = QStringLiteral("N");
    ambiente_.impressora().MovimentoPorEcf = false;
    // One message per click, in click order: the two DAV buttons share the first text, the
    // movement button gives the alert and the last button the final one.
    MessageScript script;
    script.Expect(QStringLiteral("O sistema não está configurado para importar DAV."), mtInformacao);
    script.Expect(QStringLiteral("O sistema não está configurado para importar DAV."), mtInformacao);
    script.Expect(QStringLiteral("Função não suportada pelo modelo de ECF utilizado."), mtAlerta);
    script.Expect(QStringLiteral("Não se aplica."), mtInformacao);
    NoMenu([](TFMenuFiscal* m) {
        Clica(m, "BtDAVEmitidos");
        Clica(m, "BtArqDAVEmitidos");
        Clica(m, "BtMovPorECF");
        Clica(m, "BtTabIndiceTec");
    });
}

// Up moves back, a letter presses its button, Enter the focused one; a button whose
// data module raises shows the reason and leaves the menu as it was.
TEST_F(MenuFiscalForm, TeclasEBotaoQueFalha)
{
    // The three messages answer three key presses in turn: B, Return on the failing button, then B
    // again.
    MessageScript script;
    script.Expect(QStringLiteral("Não se aplica."), mtInformacao);
    script.Expect(QStringLiteral("conexão perdida"), mtErro);
    script.Expect(QStringLiteral("Não se aplica."), mtInformacao);
    NoMenu([](TFMenuFiscal* m) {
        m->BtLMFC->setFocus();
        QTest::keyClick(KeyTarget(m), Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), m->BtLeituraX);
        QTest::keyClick(KeyTarget(m), Qt::Key_B);
        m->BtIdentECF->setFocus();
        QTest::keyClick(KeyTarget(m), Qt::Key_Return);
        // The exception must not leave a wait cursor or a changed status behind.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(StatusAtual(), 0);
        EXPECT_TRUE(m->BtIdentECF->isEnabled());
        EXPECT_TRUE(m->BtIdentECF->isVisibleTo(m));
        EXPECT_EQ(QApplication::focusWidget(), m->BtIdentECF);
        // The same letter works a second time, which shows the menu still answers after the
        // failure.
        QTest::keyClick(KeyTarget(m), Qt::Key_B);
        QTest::keyClick(KeyTarget(m), Qt::Key_Escape);
        EXPECT_FALSE(m->isVisible());
    });
}

TEST_F(MenuFiscalForm, VendasDoPeriodoPelaAberturaInstalada)
{
    int aberturas = 0;
    // The installed function captures the local counter by reference, so the earlier opening is
    // kept and put back before this test returns.
    AberturaVendasPeriodo anterior = DefineVendasPeriodo([&](QWidget*) { ++aberturas; });
    NoMenu([](TFMenuFiscal* m) {
        EXPECT_TRUE(m->BtVendaPeriodo->isEnabled());
        QTest::keyClick(KeyTarget(m), Qt::Key_D);
    });
    DefineVendasPeriodo(std::move(anterior));
    EXPECT_EQ(aberturas, 1);
}
