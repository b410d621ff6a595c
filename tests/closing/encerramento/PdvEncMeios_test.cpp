// The closing screen's panels over fake payment dialogs: what each answer changes on the
// screen, the cheque change as credit, the receivable surcharge, the agreement total, the
// card and credit amounts over several openings, and the steps of the first activation.
#include "PdvEncFixture.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classReceber.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Replaces each payment dialog with a TRegistroDialogo whose lambda plays the operator: it changes
// the closing record or returns an amount in cents. A test then presses the panel's key and checks
// the labels and the model behind them. The fake has to be registered before the key is pressed
// and must live until the screen has closed. Labels hold text such as "50,00" while the model and
// the dialog answers count in cents, so 5000 is the same amount. The sale is worth 100,00 unless a
// test sells something else.
class PdvEncMeios : public ::testing::Test {
protected:
    PdvEncMeios()
    {
        f.banco().clientes.insert(QStringLiteral("123"), [](TCliente& c) {
            c.SetCodCliente(QStringLiteral("123"));
            c.SetNome(QStringLiteral("MARIA"));
        });
    }
    // Opens with customer 123 already validated.
    void AbreComCliente(const std::function<void(TFPdvEnc*)>& acao)
    {
        f.Abre([&](TFPdvEnc* tela) {
            FindControl<QLineEdit>(tela, QStringLiteral("CodCliente"))->setText(QStringLiteral("123"));
            // A failed ASSERT leaves only this lambda: the actions of the test are skipped, but
            // the code after Abre still runs.
            ASSERT_TRUE(tela->ConfereCliente());
            acao(tela);
        });
    }

    FixtureEncerramento f;
};

void AdicionaCheque(TEncerramento& enc, double valor, const char* emissao)
{
    // The list takes ownership of the cheque, so a test that opens the dialog repeatedly piles
    // cheques up until it calls Limpa.
    auto cheque = std::make_unique<TCheque>();
    cheque->SetValor(valor);
    cheque->SetDtEntrada(QStringLiteral("15/03/2024"));
    cheque->SetDtEmissao(QLatin1String(emissao));
    enc.GetCheques()->Add(std::move(cheque));
}

// The expected amounts are kept as label text. An answer of 0 means that no question is expected
// at all, as opposed to a question answered with no.
struct CasoCheque {
    const char* nome;
    const char* creditoTroco; // CreditoTrocoCheque
    int resposta;             // to the question of "P"
    const char* credito;
    const char* troco;
};

TEST_F(PdvEncMeios, TrocoDeChequeViraCredito)
{
    // The cheque is 150,00 for a sale of 100,00, so 50,00 is left over. "C" turns it into credit
    // at once, "P" asks first, and another value such as "N" hands it out as change; the amount is
    // never split between the two.
    const CasoCheque casos[] = {
        {"C", "C", 0, "50,00", "0,00"},
        {"P sim", "P", mrSim, "50,00", "0,00"},
        {"P nao", "P", mrNao, "0,00", "50,00"},
        {"outro", "N", 0, "0,00", "50,00"},
    };
    for (const CasoCheque& caso : casos) {
        SCOPED_TRACE(caso.nome);
        f.ambiente->params().ParamEcf.CreditoTrocoCheque = QLatin1String(caso.creditoTroco);
        // The cases share one closing record. Without this the previous case's cheque would still
        // count, and the dialog would not be offered the full 10000 cents.
        f.enc().GetCheques()->Limpa();
        TRegistroDialogo cheques(DialogosFechamento::InformaCheques, [&](qint64, qint64, qint64 restante) {
            EXPECT_EQ(restante, 10000);
            AdicionaCheque(f.enc(), 150, "15/03/2024");
            // With false the screen stays open even though the cheques cover the sale; the next
            // test shows what true does.
            return false;
        });
        AbreComCliente([&](TFPdvEnc* tela) {
            MessageScript script;
            if (caso.resposta)
                script.Expect(QStringLiteral("Gerar crédito no valor de R$50,00 para o cliente MARIA? \r Se optar por "
                                             "não será gerado troco automaticamente!"),
                              mtConfirmacao, mbSimNao, caso.resposta);
            Tecla(tela, Qt::Key_F4);
            // Checked here so that the question is tied to the key press and not to the
            // ValidaRegras further down.
            script.VerifyAndClear();
            EXPECT_EQ(Rotulo(tela, "LbTotalCheque"), QStringLiteral("150,00"));
            EXPECT_EQ(Rotulo(tela, "LbTroco"), QLatin1String(caso.troco));
            // The table's text is turned into cents: "50,00" becomes 5000, and the other value in
            // use, "0,00", becomes 0.
            EXPECT_EQ(tela->Modelo().valores.creditoTrocoCheque,
                      QString::fromLatin1(caso.credito) == "50,00" ? 5000 : 0);
            EXPECT_TRUE(tela->ValidaRegras());
        });
    }
}

TEST_F(PdvEncMeios, ChequeConsultadoNoTefFinalizaQuandoPago)
{
    int consultas = 0;
    TRegistroDialogo cheques(DialogosFechamento::InformaCheques, [&](qint64, qint64, qint64) {
        ++consultas;
        // The cheques add up in the record: 40,00 leaves the sale unpaid, and the next 60,00
        // brings it to exactly 100,00.
        AdicionaCheque(f.enc(), consultas == 1 ? 40 : 60, "15/03/2024");
        // True lets the screen finish by itself, but only once nothing remains to be paid: the
        // first answer is true as well and must not close it.
        return true;
    });
    AbreComCliente([&](TFPdvEnc* tela) {
        Tecla(tela, Qt::Key_F4); // 40 of 100: stays open
        EXPECT_TRUE(tela->isVisible());
        MessageScript script; // 100 paid: F12 at once
        Tecla(tela, Qt::Key_F4);
        EXPECT_FALSE(tela->isVisible());
    });
    EXPECT_EQ(consultas, 2);
    // Both presses answered true, so a count of one also proves that the first did not try to
    // finish the coupon.
    EXPECT_EQ(f.banco().Chamadas(QStringLiteral("FinalizaCupomBanco")), 1);
    EXPECT_FALSE(f.ambiente->controle().GetCupomAberto());
}

TEST_F(PdvEncMeios, ReceberTrocaOAcrescimoDoPrazo)
{
    // The lambda reads this variable by reference, so changing it between two presses of F5 plays
    // an operator who comes back and picks a cheaper term.
    double acrescimo = 3;
    TRegistroDialogo receber(DialogosFechamento::InformaReceber, [&](PaymentContext&) {
        // The dialog reports in two ways: the surcharge goes into the record's term, and the
        // return value is the full receivable with the surcharge inside, 100 + 3 = 103,00.
        f.enc().GetReceber()->GetCondPag()->SetAcrescimo(acrescimo);
        return EmCentavos(100 + acrescimo);
    });
    AbreComCliente([&](TFPdvEnc* tela) {
        Tecla(tela, Qt::Key_F5);
        EXPECT_EQ(Rotulo(tela, "LbTotalReceber"), QStringLiteral("103,00"));
        EXPECT_EQ(tela->Modelo().valores.descAcreFinal, 300);
        acrescimo = 1;
        Tecla(tela, Qt::Key_F5);
        // The second opening takes the old 300 out before adding the new 100. Plain adding would
        // give 400 and leave 3,00 of the sale unpaid.
        EXPECT_EQ(tela->Modelo().valores.descAcreFinal, 100) << "the earlier surcharge is taken out";
        EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("0,00"));
    });
}

TEST_F(PdvEncMeios, ConvenioRecarregaOTotal)
{
    TRegistroDialogo convenios(DialogosFechamento::InformaConvenios, [&](qint64 restante) {
        EXPECT_EQ(restante, 10000);
        // The sale's total changes while the dialog is open. The screen has to read it again
        // afterwards: with the old total, 100,00 - 90,00 would leave 10,00 to pay.
        f.Vende(90); // the agreement's prices
        return qint64(9000);
    });
    AbreComCliente([&](TFPdvEnc* tela) {
        Tecla(tela, Qt::Key_F6);
        EXPECT_EQ(Rotulo(tela, "LbTotalPagar"), QStringLiteral("90,00"));
        EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("0,00"));
    });
}

TEST_F(PdvEncMeios, FormaDePagamentoSemOMeioRecusa)
{
    auto forma = std::make_unique<TFormaPagto>();
    forma->SetDescricao(QStringLiteral("A VISTA"));
    // This form of payment is given cheques and nothing else, so the financing panel has to be
    // refused.
    forma->SetCheque(true);
    f.enc().SetFormaPagto(std::move(forma));
    int aberturas = 0;
    TRegistroDialogo financ(DialogosFechamento::InformaFinanciamento, [&](qint64) {
        ++aberturas;
        return qint64(0);
    });
    AbreComCliente([&](TFPdvEnc* tela) {
        MessageScript script;
        script.Expect(QStringLiteral("A Forma de pagamento A VISTA não permite pagamento com Finaceira!"),
                      mtInformacao);
        Tecla(tela, Qt::Key_F9);
    });
    // The refusal has to come before the dialog opens, not after the operator has filled it in.
    EXPECT_EQ(aberturas, 0);
}

// Each opening of the card dialog approves one more card; the final surcharge grows only by
// the new card's surcharge.
TEST_F(PdvEncMeios, CartoesSomamSoOAcrescimoNovo)
{
    f.ambiente->params().Tef.TIPOTEF = 1;
    int aberturas = 0;
    TRegistroDialogo cartoes(
        DialogosFechamento::InformaCartoes, [&](PaymentContext&, const QString&, const QString&, qint64) {
            ++aberturas;
            // Each value already includes its surcharge: the first card is 30 + 2, the second 39 +
            // 3. The list keeps both, so the screen sees the first card again at the second
            // opening.
            f.enc().GetCartoes()->Add(Cartao(aberturas == 1 ? 32 : 42, aberturas == 1 ? 2 : 3, true));
        });
    AbreComCliente([&](TFPdvEnc* tela) {
        Tecla(tela, Qt::Key_F8);
        EXPECT_EQ(Rotulo(tela, "LbTotalCartao"), QStringLiteral("32,00"));
        EXPECT_EQ(tela->Modelo().valores.descAcreFinal, 200);
        Tecla(tela, Qt::Key_F8);
        EXPECT_EQ(Rotulo(tela, "LbTotalCartao"), QStringLiteral("74,00"));
        EXPECT_EQ(tela->Modelo().valores.descAcreFinal, 500) << "not 2 + 2 + 3";
        // The surcharges raise the amount due to 100 + 2 + 3 = 105,00, and the cards pay 32 + 42 =
        // 74,00 of it, which leaves 31,00.
        EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("31,00"));
    });
}

TEST_F(PdvEncMeios, CartaoSemTefConfigurado)
{
    // A fake that fails when called proves that the alert replaces the dialog. The test leaves
    // TIPOTEF as the fixture has it, which is what brings the alert up.
    TRegistroDialogo cartoes(
        DialogosFechamento::InformaCartoes,
        [](PaymentContext&, const QString&, const QString&, qint64) { ADD_FAILURE() << "the card dialog opened"; });
    AbreComCliente([&](TFPdvEnc* tela) {
        MessageScript script;
        script.Expect(QStringLiteral("Venda com cartão não configurada!"), mtAlerta);
        Tecla(tela, Qt::Key_F8);
    });
}

// The credit field holds the imported order's exchange credit plus the dialog's answer,
// however often the dialog opens.
TEST_F(PdvEncMeios, CreditoImportadoMaisOsDaLista)
{
    // The order needs a code to count as imported; the credit alone would not say where it came
    // from.
    f.enc().GetPedido()->SetCodigo(QStringLiteral("55"));
    f.enc().GetPedido()->SetCreditoTroca(5);
    f.banco().comCredito.insert(QStringLiteral("123"));
    QStringList chamadas;
    TRegistroDialogo creditos(DialogosFechamento::InformaCreditos, [&](const QString& empresa, const QString& cliente,
                                                                       qint64 total, qint64 restante) {
        // Writes down what the screen hands over, so that the test can compare the amounts of both
        // openings at the end.
        chamadas << QStringLiteral("%1 %2 %3 %4").arg(empresa, cliente).arg(total).arg(restante);
        return qint64(2000);
    });
    AbreComCliente([&](TFPdvEnc* tela) {
        EXPECT_EQ(Rotulo(tela, "LbTotalCredito"), QStringLiteral("5,00"));
        Tecla(tela, Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(Rotulo(tela, "LbTotalCredito"), QStringLiteral("25,00"));
        Tecla(tela, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(Rotulo(tela, "LbTotalCredito"), QStringLiteral("25,00")) << "not 45,00";
    });
    // The first opening offers 10000 - 500 = 9500 cents. The second offers 10000 - 2500 = 7500:
    // the earlier answer is still deducted there, and is replaced only when the new one arrives.
    EXPECT_EQ(chamadas, (QStringList{"01 123 10000 9500", "01 123 10000 7500"}));
}

// A nested dialog activates the screen again; the steps of the activation must not add
// the exchange credit twice, and the status kept is the sale screen's own.
TEST_F(PdvEncMeios, AtivacaoUmaVezSo)
{
    f.enc().GetPedido()->SetCodigo(QStringLiteral("55"));
    f.enc().GetPedido()->SetCreditoTroca(5);
    QList<int> status;
    // The receiver is global and the lambda holds a reference to the local list. The earlier one
    // has to be put back before the test ends, or a later status would write into a list that is
    // gone.
    const ReceptorStatus anterior = DefineReceptorStatus([&](int codigo) { status << codigo; });
    // Sent after the receiver is in place, so this 7 is both the first entry recorded and the
    // status the screen must bring back.
    MensagemStatus(7);
    TRegistroDialogo dinheiro(DialogosFechamento::InformaDinheiro, [] { return qint64(1000); });
    f.Abre([&](TFPdvEnc* tela) {
        for (int i = 0; i < 2; ++i) {
            Tecla(tela, Qt::Key_F3);
            QEvent ativa(QEvent::WindowActivate); // as when a dialog opened from the screen closes
            QApplication::sendEvent(tela, &ativa);
        }
        EXPECT_EQ(Rotulo(tela, "LbTotalCredito"), QStringLiteral("5,00"));
        // The cash dialog answers 10,00 twice, but each answer replaces the cash amount: 100,00 -
        // 5,00 of credit - 10,00 = 85,00.
        EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("85,00"));
    });
    DefineReceptorStatus(anterior);
    // The screen sends its own 20 only once, whatever the number of activations. Reading the
    // status again at a later one would save 20 as the earlier status and restore that at the end.
    EXPECT_EQ(status, (QList<int>{7, 20, 7})) << "the coupon is still open: the earlier status comes back";
}

TEST_F(PdvEncMeios, CartoesAprovadosFicamNaLimpezaENaProximaAbertura)
{
    // One approved card of 30,00 and one of 20,00 that is not: both count while the screen is
    // open, but only the approved one may outlive the clearing.
    f.enc().GetCartoes()->Add(Cartao(30, 0, true));
    f.enc().GetCartoes()->Add(Cartao(20, 0, false));
    AbreComCliente([&](TFPdvEnc* tela) {
        EXPECT_EQ(Rotulo(tela, "LbTotalCartao"), QStringLiteral("50,00"));
        Digita(tela, "EdtDinheiro", QStringLiteral("10"));
        Tecla(tela, Qt::Key_F2);
        EXPECT_EQ(Rotulo(tela, "LbTotalDinheiro"), QStringLiteral("0,00"));
        EXPECT_EQ(Rotulo(tela, "LbTotalCartao"), QStringLiteral("30,00")) << "the approved card stays";
        EXPECT_TRUE(FindControl<QLineEdit>(tela, QStringLiteral("CodCliente"))->isEnabled());
    });
    // F2 must take the card out of the record itself and not just change the label, because the
    // next opening builds its amount from the record.
    ASSERT_EQ(f.enc().GetCartoes()->Count(), 1);
    f.Abre([](TFPdvEnc* tela) { EXPECT_EQ(Rotulo(tela, "LbTotalCartao"), QStringLiteral("30,00")); });
}

} // namespace
