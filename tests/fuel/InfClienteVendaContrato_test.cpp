// The contract customer's dialog: a code is checked when the box is left with Enter, an
// empty box opens the customer search, and OK hands back the customer found.
#include "fuel/forms/InfClienteVendaContrato.h"

#include "closing/kit/FabricaDialogos.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassCliente.h"
#include "harness/FakeDatabase.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

// Drives the contract customer's dialog against an in-memory database that knows a single
// customer. Each test queues its keystrokes with the modal driver first and then calls
// InformaCliente, which runs the dialog and hands back a code; Finish afterwards confirms that the
// queued steps took place. The destructor checks that no window outlives the test.
class ClienteContrato : public ::testing::Test {
protected:
    ClienteContrato()
    {
        // The entry is a function that fills the TCliente on lookup. No other code is entered
        // here, so "99" counts as unknown.
        ambiente.banco().clientes[QStringLiteral("00000042")] = [](TCliente& c) {
            c.SetCodCliente(QStringLiteral("00000042"));
            c.SetNome(QStringLiteral("TRANSPORTES"));
        };
    }
    ~ClienteContrato() override { ExpectNoTopLevelWindow(); }

    SaleEnvironment ambiente;
};

TEST_F(ClienteContrato, CodigoConferidoComEnterEOkDevolveOCliente)
{
    ModalDriver driver;
    // Queued before InformaCliente, because that call does not return until the dialog has closed.
    driver.Expect<TFInfClienteVendaContrato>([](TFInfClienteVendaContrato* d) {
        auto* codigo = FindControl<QLineEdit>(d, QStringLiteral("EdtCodCliente"));
        TypeText(codigo, QStringLiteral("99"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        EXPECT_EQ(codigo->text(), QString()) << "an unknown customer is cleared";
        EXPECT_TRUE(codigo->hasFocus());
        TypeText(codigo, QStringLiteral("00000042"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        EXPECT_EQ(FindControl<QLabel>(d, QStringLiteral("LblNomeCliente"))->text(), QStringLiteral("TRANSPORTES"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(TFInfClienteVendaContrato::InformaCliente(nullptr), QStringLiteral("00000042"));
    EXPECT_TRUE(driver.Finish());
}

TEST_F(ClienteContrato, CaixaVaziaAbreAPesquisaEEscSaiSemCliente)
{
    int pesquisas = 0;
    // Stands in for the customer search: it counts the call and returns a code as if the operator
    // had picked one.
    TRegistroDialogo pesquisa(DialogosFechamento::PesquisaClienteEncerramento, [&] {
        ++pesquisas;
        return QStringLiteral("00000042");
    });
    ModalDriver driver;
    driver.Expect<TFInfClienteVendaContrato>([](TFInfClienteVendaContrato* d) {
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        EXPECT_EQ(FindControl<QLineEdit>(d, QStringLiteral("EdtCodCliente"))->text(), QStringLiteral("00000042"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    // Esc wins over the code the search had already put in the box: the result is an empty string.
    EXPECT_EQ(TFInfClienteVendaContrato::InformaCliente(nullptr), QString());
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(pesquisas, 1);
}

} // namespace
