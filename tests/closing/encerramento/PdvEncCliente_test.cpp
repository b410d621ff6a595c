// The closing screen's customer and salesmen: the casual customer, the lookups, the
// customer search and the salesman list.
#include "PdvEncFixture.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classVendedor.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// These tests drive the closing screen with key presses, then read the outcome from its named
// controls and, through f.enc(), from the closing record behind it. Customers and salesmen come
// from maps in the fixture's database, and the payment and search dialogs are replaced by lambdas
// registered in DialogosFechamento. Settings, database contents and those lambdas have to be in
// place before f.Abre, since the call opens the screen, runs the actions and closes it before
// returning.
QLineEdit* Codigo(QWidget* tela, const char* nome)
{
    return FindControl<QLineEdit>(tela, QLatin1String(nome));
}

// Stands in for the cheque dialog: each opening is counted and answered with false. The lambda
// holds a reference to the caller's counter, so it must not be called once the test body has
// ended; the fixture's destructor unregisters it.
void Cheques(int& aberturas)
{
    DialogosFechamento::InformaCheques.Registra([&aberturas](qint64, qint64, qint64) {
        ++aberturas;
        return false;
    });
}

class PdvEncCliente : public ::testing::Test {
protected:
    PdvEncCliente()
    {
        // The lookup key "123" differs from the code stored in the record, so a test can tell
        // whether the screen shows what was looked up or what the record holds.
        f.banco().clientes.insert(QStringLiteral("123"), [](TCliente& c) {
            c.SetCodCliente(QStringLiteral("00000123"));
            c.SetNome(QStringLiteral("MARIA"));
        });
        // QMap keeps its keys sorted, so JOAO is row 0 of the salesman list and ANA row 1,
        // whatever the order written here.
        f.banco().vendedores = {{QStringLiteral("7"), QStringLiteral("JOAO")},
                                {QStringLiteral("9"), QStringLiteral("ANA")}};
    }
    ~PdvEncCliente() override { DialogosFechamento::InformaCheques.Registra(nullptr); }

    FixtureEncerramento f;
};

TEST_F(PdvEncCliente, ClienteAvulsoPreenchidoEDadosApagados)
{
    int aberturas = 0;
    Cheques(aberturas);
    f.Abre([&](TFPdvEnc* tela) {
        Tecla(tela, Qt::Key_F4);
        EXPECT_EQ(aberturas, 1) << "salesmen not asked: the casual customer is filled in and the dialog opens";
        EXPECT_EQ(Codigo(tela, "CodCliente")->text(), QStringLiteral("00000000"));
        EXPECT_FALSE(Codigo(tela, "CodCliente")->isEnabled());
        EXPECT_EQ(f.enc().GetCliente()->GetCodCliente(), QStringLiteral("00000000"));
        // The fixture registers this customer with the address "RUA DO AVULSO", so an empty
        // address means it was erased, not that it was missing from the start.
        EXPECT_TRUE(f.enc().GetCliente()->GetEndereco().isEmpty())
            << "the casual customer's data never reach the coupon";
    });
}

TEST_F(PdvEncCliente, ReceberECreditoRecusamOAvulso)
{
    // The answer is deliberately not zero: the "0,00" read at the end then shows that no
    // receivable was taken.
    DialogosFechamento::InformaReceber.Registra([](PaymentContext&) { return qint64(100); });
    DialogosFechamento::InformaCreditos.Registra(
        [](const QString&, const QString&, qint64, qint64) { return qint64(0); });
    f.Abre([&](TFPdvEnc* tela) {
        MessageScript script;
        // Expected before the key is pressed, because the message comes up while F5 is being
        // handled.
        script.Expect(QStringLiteral("Não é Permitido gerar contas a receber para Cliente Avulso!"), mtAlerta);
        Tecla(tela, Qt::Key_F5);
        script.VerifyAndClear();
        auto* codigo = Codigo(tela, "CodCliente");
        // Unlike F4 in the test above, which locks the box on "00000000", the refusal leaves it
        // empty, enabled and focused, ready for a registered customer's code.
        EXPECT_TRUE(codigo->isEnabled());
        EXPECT_TRUE(codigo->text().isEmpty());
        EXPECT_TRUE(codigo->hasFocus());
        EXPECT_EQ(Rotulo(tela, "LbTotalReceber"), QStringLiteral("0,00"));
    });
    DialogosFechamento::InformaReceber.Registra(nullptr);
    DialogosFechamento::InformaCreditos.Registra(nullptr);
}

TEST_F(PdvEncCliente, CodigoComEnterEPesquisa)
{
    QStringList pesquisas;
    TRegistroDialogo pesquisa(DialogosFechamento::PesquisaClienteEncerramento, [&] {
        pesquisas << QStringLiteral("pesquisa");
        return QStringLiteral("123");
    });
    // Keyed by the record's full code, because BuscaCreditosCliente compares exactly; "123" here
    // would not match the customer once loaded.
    f.banco().comCredito.insert(QStringLiteral("00000123"));
    DialogosFechamento::InformaCreditos.Registra(
        [](const QString&, const QString&, qint64, qint64) { return qint64(0); });
    f.Abre([&](TFPdvEnc* tela) {
        auto* codigo = Codigo(tela, "CodCliente");
        codigo->setFocus();
        QTest::keyClicks(codigo, QStringLiteral("555"));
        EXPECT_EQ(Rotulo(tela, "LbCliente"), QStringLiteral("555")) << "the label mirrors what is typed";
        // Enter depends on what the box holds: "555" is looked up and fails, and the emptied box
        // then makes the next Enter open the search. The single entry in pesquisas also proves
        // that the failed lookup did not open it by itself.
        Tecla(tela, Qt::Key_Return);
        EXPECT_TRUE(codigo->text().isEmpty()) << "unknown code: emptied";
        EXPECT_TRUE(codigo->hasFocus());
        EXPECT_FALSE(FindControl<QPushButton>(tela, QStringLiteral("PanelCredito"))->isEnabled());
        Tecla(tela, Qt::Key_Return); // empty: the search
        EXPECT_EQ(pesquisas.size(), 1);
        EXPECT_EQ(codigo->text(), QStringLiteral("00000123"));
        EXPECT_EQ(Rotulo(tela, "LbCliente"), QStringLiteral("MARIA"));
        EXPECT_FALSE(codigo->isEnabled());
        EXPECT_TRUE(FindControl<QPushButton>(tela, QStringLiteral("PanelCredito"))->isEnabled())
            << "a customer with credits opens the credit panel";
    });
    DialogosFechamento::InformaCreditos.Registra(nullptr);
}

TEST_F(PdvEncCliente, VendedorSemCodigoAbreALista)
{
    // Changed before Abre because the screen takes its settings when it opens; the fixture's
    // default is "N".
    f.ambiente->params().ParamEcf.SolicitaVendedor = QStringLiteral("S");
    int aberturas = 0;
    Cheques(aberturas);
    f.Abre([&](TFPdvEnc* tela) {
        auto* lista = FindControl<QComboBox>(tela, QStringLiteral("DbMostraVendedor"));
        EXPECT_FALSE(lista->isVisible());
        Tecla(tela, Qt::Key_F4);
        EXPECT_EQ(aberturas, 0) << "the salesman comes first";
        EXPECT_TRUE(lista->isVisible());
        EXPECT_EQ(lista->count(), 2);
        EXPECT_EQ(lista->currentIndex(), 0);
        lista->hidePopup();
        // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the
        // signal is emitted by hand to play the operator's choice of row 1.
        lista->setCurrentIndex(1);
        emit lista->activated(1);
        EXPECT_FALSE(lista->isVisible());
        EXPECT_EQ(Codigo(tela, "CodVendedor")->text(), QStringLiteral("9"));
        EXPECT_EQ(Rotulo(tela, "LbVendedor"), QStringLiteral("ANA"));
        // The first F4 was spent on the salesman. A count of exactly one after this second press
        // shows that choosing from the list does not open the cheque dialog on its own.
        Tecla(tela, Qt::Key_F4);
        EXPECT_EQ(aberturas, 1);
    });
    // Read after the screen has closed: the choice has to live on in the closing record, not just
    // in the label.
    EXPECT_EQ(f.enc().GetVendedor()->GetNome(), QStringLiteral("ANA"));
}

TEST_F(PdvEncCliente, VendedoresPorCodigo)
{
    // Only the second salesman is asked for; the first keeps the fixture's "N", which is why its
    // label is hidden and its box disabled.
    f.ambiente->params().ParamEcf.SolicitaVendedor2 = QStringLiteral("S");
    f.Abre([&](TFPdvEnc* tela) {
        EXPECT_FALSE(FindControl<QLabel>(tela, QStringLiteral("LbVendedor"))->isVisible()) << "SolicitaVendedor N";
        EXPECT_FALSE(Codigo(tela, "CodVendedor")->isEnabled());
        auto* codigo = Codigo(tela, "CodVendedor2");
        codigo->setFocus();
        QTest::keyClicks(codigo, QStringLiteral("8"));
        Tecla(tela, Qt::Key_Return);
        EXPECT_TRUE(codigo->text().isEmpty()) << "unknown salesman: emptied";
        // Typed without clearing the box first: had the refused "8" stayed there, the code would
        // become "87" and find nobody.
        QTest::keyClicks(codigo, QStringLiteral("7"));
        Tecla(tela, Qt::Key_Return);
        EXPECT_EQ(Rotulo(tela, "LbVendedor2"), QStringLiteral("JOAO"));
    });
    EXPECT_EQ(f.enc().GetVendedor2()->GetCodVendedor(), QStringLiteral("7"));
}

TEST_F(PdvEncCliente, OperadorSugeridoComoVendedor)
{
    f.ambiente->params().ParamEcf.SolicitaVendedor = QStringLiteral("S");
    f.ambiente->params().ParamEcf.VendedorOperador = true;
    // The operator carries just a salesman code; the name JOAO has to come from looking up "7" in
    // the database.
    auto operador = std::make_unique<TOperador>();
    operador->SetCodVendedor(QStringLiteral("7"));
    f.ambiente->controle().SetOperador(std::move(operador));
    f.Abre([&](TFPdvEnc* tela) {
        EXPECT_EQ(Rotulo(tela, "LbVendedor"), QStringLiteral("JOAO"));
        Codigo(tela, "CodVendedor")->setText(QStringLiteral("9"));
        MessageScript script; // no message: F2 clears and suggests the operator again
        Tecla(tela, Qt::Key_F2);
        EXPECT_EQ(Rotulo(tela, "LbVendedor"), QStringLiteral("JOAO"));
    });
}

} // namespace
