// The receivable, finance-company, freight-letter and change-cheque dialogs on a real till
// database, each followed by F12: what the dialog left in the closing record reaches the
// rows the finalisation writes.
#include "TelaEncerramentoFalsa.h"
#include "closing/forms/EncCartaFrete.h"
#include "closing/forms/EncChequeTroco.h"
#include "closing/forms/EncFinanceira.h"
#include "closing/forms/EncReceber.h"
#include "closing/forms/InfParcelas.h"
#include "closing/kit/PaymentContext.h"
#include "core/config/FuncoesNumeros.h"
#include "data/sql/FinalizaTeste.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

namespace {

using namespace sql::teste;

// Payment context with a fixed amount still to pay, in centavos. Its callbacks do nothing, so
// whatever a dialog decides can be seen in its return value and in the closing record, not through
// this object.
class ContextoFixo : public PaymentContext {
public:
    explicit ContextoFixo(qint64 r) : restante(r) {}
    qint64 restante;
    qint64 remaining() const override { return restante; }
    void addTicket(qint64) override {}
    void recalc() override {}
    void finishSale() override {}
    // Answers that the rest was not settled in cash, so a dialog that asks gets no finished sale
    // from here.
    bool finishRestInCash(const QString&) override { return false; }
};

// Types into a field as an operator would, through key events, so the dialog's own validators and
// handlers run. The name must be the object name of a QLineEdit inside the dialog.
void Digita(QWidget* d, const char* nome, const QString& texto)
{
    auto* campo = FindControl<QLineEdit>(d, QLatin1String(nome));
    campo->setFocus();
    // Selecting everything makes the typed text replace what the field already holds; otherwise it
    // would be inserted into a value the dialog had filled in.
    campo->selectAll();
    TypeText(campo, texto);
}

// Sends the key to the widget KeyTarget picks for the dialog, not to the dialog itself, so
// shortcuts are exercised from where the key would land.
void Tecla(QWidget* d, int tecla, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::keyClick(KeyTarget(d), Qt::Key(tecla), mod);
}

// One dialog driven by the action, closed with Esc when the action left it open.
template <class D>
void Dirige(ModalDriver& driver, const std::function<void(D*)>& acao)
{
    // The action is captured by copy because it runs later, when the modal dialog opens, and by
    // then this function has returned.
    driver.Expect<D>([acao](D* d) {
        acao(d);
        // An action that confirmed with F4 may have closed the dialog already. Esc goes to one
        // still visible, so the modal call returns and the test fails on its values instead of
        // hanging.
        if (d->isVisible())
            QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
}

class DialogosNoBanco : public ::testing::Test {
protected:
    DialogosNoBanco()
    {
        v.params().ParaFat.ClienteAtrasoNF = QStringLiteral("0");
        v.params().ParaFat.ChecaLimiteCliente = QStringLiteral("N");
        v.Vende(QStringLiteral("000001"), 1, 100);
        v.env.controle().SetCupomAberto(true);
        v.impressora().cupomAbertoNaImpressora = true;
        // Amounts in the model are centavos, so 100,00 is 10000. A test that needs another total
        // overwrites this before F12, as the financing one does with 98500.
        tela.modelo.valores.totalPagar = 10000;
    }

    // Finalises from what the model and the closing record hold at this moment, so a test has to
    // copy the dialog's amounts first.
    bool F12() { return TFinalizaVenda(tela).Executa(); }

    FinalizaTeste v;
    TelaFalsa tela;
};

// At 2 per cent over three instalments, 100,00 gives 100 x 0,02 / (1 - 1,02^-3) = 34,6755 each,
// rounded to 34,68. Three of them make 104,04, hence 10404 returned and 404 of surcharge.
TEST_F(DialogosNoBanco, ReceberEmTresParcelasDigitadasGravaTresDocumentosMensais)
{
    ContextoFixo contexto(10000);
    ModalDriver driver;
    // The click opens TFInfParcelas on top of this dialog and does not return until that one
    // closes. The expectation registered second is therefore met inside this action, and the F4
    // after the click confirms the outer dialog with the instalments already chosen.
    Dirige<TFEncReceber>(driver, [](TFEncReceber* r) {
        QTest::mouseClick(FindControl<QPushButton>(r, QStringLiteral("BtInfParc")), Qt::LeftButton);
        Tecla(r, Qt::Key_F4);
    });
    driver.Expect<TFInfParcelas>([](TFInfParcelas* p) {
        Digita(p, "TaxaJuros", QStringLiteral("2"));
        Digita(p, "NumParcelas", QStringLiteral("3"));
        Tecla(p, Qt::Key_Return);
        Tecla(p, Qt::Key_F4);
    });
    TFEncReceber dialogo(contexto);
    const qint64 receber = dialogo.InformaReceber();
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(receber, 10404);

    // Stands in for the screen that would receive the dialog's result. The surcharge is read from
    // the payment condition the dialog left in the closing record, and must go along with the
    // amount: 100,00 of sale plus 4,04 equals the 104,04 receivable.
    tela.modelo.valores.receber = receber;
    tela.modelo.valores.descAcreFinal = EmCentavos(v.enc().GetReceber()->GetCondPag()->GetAcrescimo());
    EXPECT_EQ(tela.modelo.valores.descAcreFinal, 404);
    ASSERT_TRUE(F12());
    const QDate movimento = v.impressora().DataMovimento();
    // Due dates count from the printer's movement date, not the machine's clock. addMonths falls
    // back to the last day of a shorter month, so a sale on the 31st still gets a valid date.
    auto dia = [&](int meses) { return movimento.addMonths(meses).toString(QStringLiteral("dd/MM/yyyy")).toStdString(); };
    EXPECT_EQ(v.Le(QStringLiteral("DocuRec"), Colunas({"Dt_Vencimento", "ValorDocto"})),
              (Linhas{{dia(1), "34,68"}, {dia(2), "34,68"}, {dia(3), "34,68"}}));
}

// Net and gross differ by the plan's charges: 985,00 financed plus 10,00 of Tac and 5,00 of
// insurance is 1000,00, and the coefficient 0,1 makes each of the ten instalments 100,00.
TEST_F(DialogosNoBanco, FinanciamentoGravaOBrutoOLiquidoEOPlano)
{
    v.banco.Insere(QStringLiteral("Financeira"), {{{QStringLiteral("CodFinanceira"), QStringLiteral("07")},
                                                   {QStringLiteral("Descricao"), QStringLiteral("FINANCEIRA")},
                                                   {QStringLiteral("GeraCxa"), QStringLiteral("N")},
                                                   {QStringLiteral("GeraRec"), QStringLiteral("N")}}});
    v.banco.Insere(QStringLiteral("PlanosFinanc"), {{{QStringLiteral("CodFinanceira"), QStringLiteral("07")},
                                                     {QStringLiteral("Codformapgto"), QStringLiteral("1")},
                                                     {QStringLiteral("Codplano"), QStringLiteral("P10")},
                                                     {QStringLiteral("Numparc"), 10},
                                                     {QStringLiteral("Coeficiente00"), 0.1},
                                                     {QStringLiteral("Tac"), 10.0},
                                                     {QStringLiteral("Segurofinanciamento"), 5.0},
                                                     {QStringLiteral("Ativo"), QStringLiteral("S")},
                                                     {QStringLiteral("Entrada"), QStringLiteral("S")}}});
    // The sale total equals the net amount financed, so the financing covers it whole and no other
    // payment is needed before F12.
    tela.modelo.valores.totalPagar = 98500;
    ModalDriver driver;
    Dirige<TFEncFinanceira>(driver, [](TFEncFinanceira* d) {
        Digita(d, "VlrFinanciar", QStringLiteral("985,00"));
        Tecla(d, Qt::Key_Return);
        Digita(d, "CodFinanc", QStringLiteral("07"));
        Tecla(d, Qt::Key_Return);
        // Checked while the dialog is still open, since the F4 that follows confirms it.
        EXPECT_EQ(FindControl<QLineEdit>(d, QStringLiteral("Mensalidade"))->text(), QStringLiteral("100,00"));
        Tecla(d, Qt::Key_F4);
    });
    TFEncFinanceira dialogo;
    tela.modelo.valores.financeira = dialogo.InformaFinanciamento(98500);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(tela.modelo.valores.financeira, 98500);

    ASSERT_TRUE(F12());
    // The dialog returned the net 985,00, yet the closing row also carries the gross 1000,00. The
    // finalisation therefore depends on the plan left in the closing record, not just on the
    // amount in the model.
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), Colunas({"VlrFinanceira", "VlrFinLiq"})), (Linhas{{"1000", "985"}}));
    EXPECT_EQ(v.Le(QStringLiteral("Financiamento"), Colunas({"CodFinanceira", "CodPlano", "ValorFinanciado"})),
              (Linhas{{"07", "P10", "1000"}}));
}

// With 50,00 of change, the 30,00 cheque fits and leaves 20,00. The 25,00 one would bring the sum
// to 55,00, so choosing it raises the message and leaves the total at 3000 centavos.
TEST_F(DialogosNoBanco, ChequesTrocoAteOTrocoEBaixadosNoF12)
{
    v.params().ParamEcf.UsaPosto = QStringLiteral("S");
    // Listed in the order they were registered: 30,00 first.
    for (const auto& [numero, valor, dia] : {std::tuple{"101", 30.0, 10}, std::tuple{"102", 25.0, 11}})
        v.banco.Insere(QStringLiteral("ChequeTroco"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                        {QStringLiteral("CodBanco"), QStringLiteral("001")},
                                                        {QStringLiteral("CodAgencia"), QStringLiteral("1234")},
                                                        {QStringLiteral("Conta"), QStringLiteral("99")},
                                                        {QStringLiteral("NumCheque"), QLatin1String(numero)},
                                                        {QStringLiteral("Emitido"), QStringLiteral("N")},
                                                        {QStringLiteral("DtCadastro"), QDate(2024, 3, dia)},
                                                        {QStringLiteral("VlrCheque"), valor}}});
    MessageScript mensagens;
    mensagens.Expect(QStringLiteral("O somatório dos cheques escolhido não pode ser maior que o valor do troco."),
                     mtInformacao);
    QString restante;
    ModalDriver driver;
    Dirige<TFEncChequeTroco>(driver, [&](TFEncChequeTroco* d) {
        Tecla(d, Qt::Key_Space);
        // Read between the two choices, so it shows the effect of the first cheque alone: 50,00
        // less 30,00.
        restante = FindControl<QLabel>(d, QStringLiteral("LbVlrRestante"))->text();
        Tecla(d, Qt::Key_Down);
        Tecla(d, Qt::Key_Space);
        Tecla(d, Qt::Key_F4);
    });
    TFEncChequeTroco dialogo;
    const qint64 cheques = dialogo.InformaChequesTroco(5000);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(restante, QStringLiteral("20,00"));
    EXPECT_EQ(cheques, 3000);

    // Cash of 150,00 on a sale of 100,00 produces the same 50,00 of change the dialog was given.
    tela.modelo.valores.dinheiro = 15000;
    tela.modelo.valores.chequeTroco = cheques;
    ASSERT_TRUE(F12());
    QString coo;
    v.impressora().RetornaCOO(coo);
    // The chosen cheque is marked as issued and tied to the receipt by the number the printer
    // reports. The refused one keeps its state and has no receipt.
    EXPECT_EQ(v.Le(QStringLiteral("ChequeTroco"), Colunas({"NumCheque", "Emitido", "Cupom"})),
              (Linhas{{"101", "S", coo.toStdString()}, {"102", "N", ""}}));
}

} // namespace
