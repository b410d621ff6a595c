// The closing screen in fuel-station mode (freight letters, change cheques, "Notinhas",
// the closing that must be finished) and what the close keeps of an imported quote.
#include "PdvEncFixture.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Runs the screen with UsaPosto on and a customer entitled to freight letters and "Notinhas". The
// two dialog fakes belong to the class, so they are registered for the whole of each test: one
// always pays 120,00 by freight letter, the other notes the change it is offered and takes all of
// it in cheques. The tests follow the customer from the record to the panels, through the clearing
// and the close. The last test stands outside the class, because it needs neither the station mode
// nor that customer.
class PdvEncPosto : public ::testing::Test {
protected:
    PdvEncPosto() : f({"DINHEIRO", "RECEBER", "CARTAFRETE"})
    {
        f.ambiente->params().ParamEcf.UsaPosto = QStringLiteral("S");
        f.banco().clientes.insert(QStringLiteral("50"), [](TCliente& c) {
            c.SetCodCliente(QStringLiteral("50"));
            c.SetNome(QStringLiteral("TRANSPORTES"));
            c.SetUsaCartaFrete(true);
            c.SetUsaNotinhas(true);
        });
    }

    FixtureEncerramento f;
    // The type has to be spelled out: C++ does not deduce template arguments for a data member, as
    // it does for the local fakes of other tests.
    TRegistroDialogo<decltype(DialogosFechamento::InformaCartasFrete)> cartas{DialogosFechamento::InformaCartasFrete,
                                                                              [](qint64) { return qint64(12000); }};
    // Declared before the fake that fills it, so that it is built first and destroyed last.
    QList<qint64> trocos;
    TRegistroDialogo<decltype(DialogosFechamento::InformaChequesTroco)> chequesTroco{
        DialogosFechamento::InformaChequesTroco, [this](qint64 troco) {
            trocos << troco;
            // Giving the full amount back means that cheques cover all the change, so none is left
            // to hand out in cash.
            return troco;
        }};
};

QPushButton* Painel(QWidget* tela, const char* nome)
{
    return FindControl<QPushButton>(tela, QLatin1String(nome));
}

TEST_F(PdvEncPosto, CartaFreteETrocoEmCheque)
{
    // Set before Abre, so the customer is already known when the panels are first enabled.
    f.enc().GetCliente()->SetCodCliente(QStringLiteral("50")); // the fuel-station customer of the sale
    f.Abre([&](TFPdvEnc* tela) {
        EXPECT_EQ(Rotulo(tela, "LbCliente"), QStringLiteral("TRANSPORTES"));
        EXPECT_TRUE(Painel(tela, "PanelCartaFrete")->isEnabled()) << "the customer uses freight letters";
        EXPECT_EQ(Painel(tela, "PanelReceber")->text(),
                  QString(15, QLatin1Char(' ')) + QStringLiteral("F5 - Notinhas"));
        // The panel follows the change: off at zero, on once the 120,00 freight letter exceeds the
        // 100,00 sale by 20,00, and off again when cheques have covered those 20,00.
        EXPECT_FALSE(Painel(tela, "PanelChequeTroco")->isEnabled()) << "no change yet";
        Tecla(tela, Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(Rotulo(tela, "LbTotalCartaFrete"), QStringLiteral("120,00"));
        EXPECT_EQ(Rotulo(tela, "LbTroco"), QStringLiteral("20,00"));
        EXPECT_TRUE(Painel(tela, "PanelChequeTroco")->isEnabled());
        Tecla(tela, Qt::Key_T, Qt::ControlModifier);
        EXPECT_EQ(Rotulo(tela, "LbTroco"), QStringLiteral("0,00"));
        EXPECT_FALSE(Painel(tela, "PanelChequeTroco")->isEnabled());
        EXPECT_TRUE(tela->ValidaRegras());
    });
    // One entry of 2000 cents shows that the dialog opened once and was offered the whole change.
    EXPECT_EQ(trocos, QList<qint64>{2000});
}

// The customer of a sale by contract stays through F2 and Esc, so the next opening shows it
// again; outside a contract both clear it.
TEST_F(PdvEncPosto, VendaPorContratoGuardaOClienteNoF2ENoEsc)
{
    for (const bool contrato : {false, true}) {
        SCOPED_TRACE(contrato ? "contrato" : "sem contrato");
        // Set again in each round, because the close of the round without contract empties the
        // customer.
        f.enc().GetCliente()->SetCodCliente(QStringLiteral("50"));
        f.Abre(
            [&](TFPdvEnc* tela) {
                EXPECT_EQ(Rotulo(tela, "LbCliente"), QStringLiteral("TRANSPORTES"));
                Tecla(tela, Qt::Key_F2);
                // Checked right after F2, before the close can have any effect; the code is
                // checked after Abre, when the close has had its turn too.
                EXPECT_EQ(f.enc().GetCliente()->GetNome(), contrato ? QStringLiteral("TRANSPORTES") : QString());
            },
            contrato);
        EXPECT_EQ(f.enc().GetCliente()->GetCodCliente(), contrato ? QStringLiteral("50") : QString());
    }
}

// Enter on the customer code locks it, and the focus runs on through the cash box while the
// key is still down: only an Enter pressed in the cash box pays the rest in cash.
TEST_F(PdvEncPosto, EnterNoClienteNaoPagaEmDinheiro)
{
    f.Abre([&](TFPdvEnc* tela) {
        auto* codigo = FindControl<QLineEdit>(tela, QStringLiteral("CodCliente"));
        // With no customer in the sale the code box takes the focus at opening. The keys below
        // depend on it.
        ASSERT_TRUE(codigo->hasFocus());
        QTest::keyClicks(codigo, QStringLiteral("50"));
        Tecla(tela, Qt::Key_Return);
        EXPECT_EQ(Rotulo(tela, "LbCliente"), QStringLiteral("TRANSPORTES"));
        EXPECT_FALSE(codigo->isEnabled());
        // The next line dereferences the focused widget, so a screen left without focus has to
        // stop the test here.
        ASSERT_TRUE(tela->focusWidget());
        EXPECT_EQ(tela->focusWidget()->objectName().toStdString(), "EdtDinheiro")
            << "the next control, not one past it";
        // The cash box has the focus but holds nothing: the Enter that confirmed the customer must
        // not also pay the 100,00.
        EXPECT_EQ(Rotulo(tela, "LbTotalDinheiro"), QStringLiteral("0,00"));
        EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("100,00"));
    });
}

TEST_F(PdvEncPosto, EncerramentoObrigatorioNaoFecha)
{
    f.ambiente->controle().SetTravaEncerramento(true);
    f.Abre([&](TFPdvEnc* tela) {
        Tecla(tela, Qt::Key_Escape);
        EXPECT_TRUE(tela->isVisible()) << "the fuellings of a Z reduction are in this coupon";
        // The lock has to be lifted before the callback ends, since otherwise the screen would go
        // on refusing to close.
        f.ambiente->controle().SetTravaEncerramento(false);
    });
}

TEST(PdvEncFecho, OrcamentoImportadoGuardaOsPagamentosNoEsc)
{
    for (const bool importado : {true, false}) {
        SCOPED_TRACE(importado ? "orcamento" : "venda");
        FixtureEncerramento f;
        // The code alone makes the sale an imported one; the cheque added below is the same in
        // both cases.
        if (importado)
            f.enc().GetOrcamento()->SetCodigo(QStringLiteral("77"));
        auto cheque = std::make_unique<TCheque>();
        cheque->SetValor(10);
        f.enc().GetCheques()->Add(std::move(cheque));
        f.Abre([](TFPdvEnc* tela) { Tecla(tela, Qt::Key_Escape); });
        // Esc empties the payments of an ordinary sale but leaves those of a quote, so its cheque
        // is still there for another opening.
        EXPECT_EQ(f.enc().GetCheques()->Count(), importado ? 1 : 0);
    }
}

} // namespace
