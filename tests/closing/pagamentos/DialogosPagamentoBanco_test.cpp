// The receivable, finance-company, customer-credit, freight-letter and change-cheque dialogs
// on a real till database, each followed by F12: what the dialog left in the closing record
// reaches the rows the finalisation writes.
#include "ContextoFixo.h"
#include "closing/TelaEncerramentoFalsa.h"
#include "closing/pagamentos/forms/EncCartaFrete.h"
#include "closing/pagamentos/forms/EncChequeTroco.h"
#include "closing/pagamentos/forms/EncCredito.h"
#include "closing/pagamentos/forms/EncFinanceira.h"
#include "closing/pagamentos/forms/EncReceber.h"
#include "closing/pagamentos/forms/InfParcelas.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classCartaFrete.h"
#include "data/sql/FinalizaTeste.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/Mnemonico.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

namespace {

using namespace sql::teste;

// Selecting the whole text before typing makes the new text replace what the field held. A second
// entry on the same page therefore does not append to the first.
void Digita(QWidget* d, const char* nome, const QString& texto)
{
    auto* campo = FindControl<QLineEdit>(d, QLatin1String(nome));
    campo->setFocus();
    campo->selectAll();
    TypeText(campo, texto);
}

// The key goes to the widget KeyTarget picks for the dialog, not to a named field, so a step
// placed after Digita relies on the focus Digita left behind.
void Tecla(QWidget* d, int tecla, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::keyClick(KeyTarget(d), Qt::Key(tecla), mod);
}

// One dialog driven by the action, closed with Esc when the action left it open.
template <class D> void Dirige(ModalDriver& driver, const std::function<void(D*)>& acao)
{
    // The action is captured by copy, because it runs later, when the dialog opens, after Dirige
    // has returned. Locals that a test captures by reference must outlive the dialog call. The Esc
    // lets that call return to the test even when a refusal kept the dialog open.
    driver.Expect<D>([acao](D* d) {
        acao(d);
        if (d->isVisible())
            QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
}

// Each test repeats by hand what the closing screen would do: open the dialog, store the returned
// amount in tela.modelo.valores, run F12 and read the tables. The amounts travel through tela,
// while details such as which cheque was picked stay in the closing record behind v.
class DialogosNoBanco : public ::testing::Test {
protected:
    DialogosNoBanco()
    {
        v.params().ParaFat.ClienteAtrasoNF = QStringLiteral("0");
        v.params().ParaFat.ChecaLimiteCliente = QStringLiteral("N");
        v.Vende(QStringLiteral("000001"), 1, 100);
        // The open coupon is recorded twice, in the control object and in the fake printer, and
        // the two have to agree before the finalisation runs.
        v.env.controle().SetCupomAberto(true);
        v.impressora().cupomAbertoNaImpressora = true;
        // Amounts on the screen model are whole centavos, so 10000 is 100,00. The payments a test
        // sets are chosen against this total, and a test with another amount replaces it first.
        tela.modelo.valores.totalPagar = 10000;
    }

    // Runs the finalisation directly on the fake screen, with no key press. Tests assert the
    // result, since the rows read afterwards mean nothing if it failed.
    bool F12() { return TFinalizaVenda(tela).Executa(); }
    // Expected rows take the coupon number from the fake printer instead of a literal, so they
    // follow whatever number the sale was given.
    std::string Coo() const
    {
        QString coo;
        v.impressora().RetornaCOO(coo);
        return coo.toStdString();
    }

    // A change cheque of bank 001, agency 1234, account 99, registered that day of March 2024.
    void ChequeTroco(const char* numero, double valor, int dia)
    {
        // The value is in reais, as the table holds it, while the dialogs answer in centavos: a
        // cheque inserted with 30 comes back from the dialog as 3000.
        v.banco.Insere(QStringLiteral("ChequeTroco"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                        {QStringLiteral("CodBanco"), QStringLiteral("001")},
                                                        {QStringLiteral("CodAgencia"), QStringLiteral("1234")},
                                                        {QStringLiteral("Conta"), QStringLiteral("99")},
                                                        {QStringLiteral("NumCheque"), QLatin1String(numero)},
                                                        {QStringLiteral("Emitido"), QStringLiteral("N")},
                                                        {QStringLiteral("DtCadastro"), QDate(2024, 3, dia)},
                                                        {QStringLiteral("VlrCheque"), valor}}});
    }

    // Declared before tela, so it is built first and destroyed last; the sale environment exists
    // for the whole life of the fake screen.
    FinalizaTeste v;
    TelaFalsa tela;
};

// 100,00 at 2 over three parcels gives 34,68 a parcel, and 3 x 34,68 = 104,04. The 4,04 above the
// sale has to reach the finalisation as a surcharge.
TEST_F(DialogosNoBanco, ReceberEmTresParcelasDigitadasGravaTresDocumentosMensais)
{
    ContextoFixo contexto(10000);
    ModalDriver driver;
    // The click opens the parcels dialog on top of this one. The F4 that follows confirms the
    // receivable with the parcels already typed.
    Dirige<TFEncReceber>(driver, [](TFEncReceber* r) {
        QTest::mouseClick(FindControl<QPushButton>(r, QStringLiteral("BtInfParc")), Qt::LeftButton);
        Tecla(r, Qt::Key_F4);
    });
    // Registered before InformaReceber is called, because this dialog opens from inside the first
    // one's action, when the test body can no longer add expectations.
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

    tela.modelo.valores.receber = receber;
    // The receivable of 10404 exceeds the total to pay of 10000, so the surcharge is copied from
    // the payment condition to the screen model: 10000 + 404 = 10404.
    tela.modelo.valores.descAcreFinal = EmCentavos(v.enc().GetReceber()->GetCondPag()->GetAcrescimo());
    EXPECT_EQ(tela.modelo.valores.descAcreFinal, 404);
    ASSERT_TRUE(F12());
    const QDate movimento = v.impressora().DataMovimento();
    // Due dates are counted in calendar months from the printer's movement date, not in steps of
    // 30 days.
    auto dia = [&](int meses) {
        return movimento.addMonths(meses).toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    };
    EXPECT_EQ(v.Le(QStringLiteral("DocuRec"), Colunas({"Dt_Vencimento", "ValorDocto"})),
              (Linhas{{dia(1), "34,68"}, {dia(2), "34,68"}, {dia(3), "34,68"}}));
}

// The charges of the plan are added to the amount financed: 985 + 10 (Tac) + 5
// (Segurofinanciamento) = 1000, and 1000 x 0.1 (Coeficiente00) = 100,00 a month.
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
    // Replaces the fixture's 100,00 so that the financed amount covers the whole total and no
    // other payment has to be set before F12.
    tela.modelo.valores.totalPagar = 98500;
    ModalDriver driver;
    Dirige<TFEncFinanceira>(driver, [](TFEncFinanceira* d) {
        Digita(d, "VlrFinanciar", QStringLiteral("985,00"));
        Tecla(d, Qt::Key_Return);
        Digita(d, "CodFinanc", QStringLiteral("07"));
        Tecla(d, Qt::Key_Return);
        // Read while the dialog is still open, after Enter on the company code. EXPECT lets the
        // script go on to F4 even if the figure is wrong, so the dialog still gets its closing
        // key.
        EXPECT_EQ(FindControl<QLineEdit>(d, QStringLiteral("Mensalidade"))->text(), QStringLiteral("100,00"));
        Tecla(d, Qt::Key_F4);
    });
    TFEncFinanceira dialogo;
    // The dialog answers with the amount without the charges, 98500. The 1000 reaches the tables
    // by way of the closing record.
    tela.modelo.valores.financeira = dialogo.InformaFinanciamento(98500);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(tela.modelo.valores.financeira, 98500);

    ASSERT_TRUE(F12());
    // VlrFinanceira keeps the 985 the sale is paid with and VlrFinLiq the 1000 with charges. The
    // order total below stays at 985, while Financiamento records 1000.
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), Colunas({"VlrFinanceira", "VlrFinLiq"})), (Linhas{{"985", "1000"}}));
    EXPECT_EQ(v.Le(QStringLiteral("PedidoC"), Colunas({"TotalPedido"})), (Linhas{{"985"}}));
    EXPECT_EQ(v.Le(QStringLiteral("Financiamento"), Colunas({"CodFinanceira", "CodPlano", "ValorFinanciado"})),
              (Linhas{{"07", "P10", "1000"}}));
}

// The change is 50,00. The cheque of 30,00 fits and leaves 20,00; the one of 25,00 would bring the
// sum to 55,00 and is refused, so 30,00 is what the dialog returns.
TEST_F(DialogosNoBanco, ChequesTrocoAteOTrocoEBaixadosNoF12)
{
    v.params().ParamEcf.UsaPosto = QStringLiteral("S");
    // Listed in the order they were registered: 30,00 first.
    ChequeTroco("101", 30, 10);
    ChequeTroco("102", 25, 11);
    MessageScript mensagens;
    mensagens.Expect(QStringLiteral("O somatório dos cheques escolhido não pode ser maior que o valor do troco."),
                     mtInformacao);
    QString restante;
    ModalDriver driver;
    Dirige<TFEncChequeTroco>(driver, [&](TFEncChequeTroco* d) {
        Tecla(d, Qt::Key_Space);
        // Taken right after the first Space, before the refused second choice, so it shows the
        // effect of the 30,00 cheque alone.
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

    // 150,00 in cash on a sale of 100,00 produces the same 50,00 of change the dialog was opened
    // with.
    tela.modelo.valores.dinheiro = 15000;
    tela.modelo.valores.chequeTroco = cheques;
    ASSERT_TRUE(F12());
    // The screen model got just the sum of 3000; which cheque to mark comes from the closing
    // record. The refused cheque must keep Emitido N and an empty Cupom.
    EXPECT_EQ(v.Le(QStringLiteral("ChequeTroco"), Colunas({"NumCheque", "Emitido", "Cupom"})),
              (Linhas{{"101", "S", Coo()}, {"102", "N", ""}}));
}

// The credit is worth 50,00 but the dialog is asked for 30,00, so part of it is used and 20,00
// remains open.
TEST_F(DialogosNoBanco, CreditoUsadoBaixadoNoF12)
{
    v.params().ParamEcf.GerarTrocoCredito = QStringLiteral("N");
    // Above the ids the generator hands out, as a credit the back office wrote would be.
    v.CreditoAberto(1000, "D1", 50, 0);
    ModalDriver driver;
    Dirige<TFEncCredito>(driver, [](TFEncCredito* d) {
        Tecla(d, Qt::Key_Space);
        Tecla(d, Qt::Key_F4);
    });
    TFEncCredito dialogo;
    const qint64 credito = dialogo.InformaCreditos(QStringLiteral("01"), QStringLiteral("00000123"), 10000, 3000);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(credito, 3000);

    // 70,00 in cash and 30,00 in credit add up to the 100,00 of the sale.
    tela.modelo.valores.dinheiro = 7000;
    tela.modelo.valores.credito = credito;
    ASSERT_TRUE(F12());
    const std::string baixa = v.params().LocalConfig.PDV.toStdString() + Coo();
    // Using a credit adds an M row with the 30 and the document that used it. The original C row
    // keeps its value of 50 and records the 30 in ValorAproveitado.
    EXPECT_EQ(v.Le(QStringLiteral("Creditos"), Colunas({"Documento", "TipoRegistro", "TipoDocumentoBaixa",
                                                        "DocumentoBaixa", "ValorMovimento", "ValorAproveitado"})),
              (Linhas{{"D1", "M", "56", baixa, "30", "0"}, {"D1", "C", "", "", "50", "30"}}));
}

// A contract customer of a fuel station: the letter pays the sale, its rest is change, and
// the whole letter is owed on the contract's weekday. The same letter is refused afterwards.
TEST_F(DialogosNoBanco, CartaFreteGravaOMovimentoEAParcelaDoContrato)
{
    v.params().ParamEcf.UsaPosto = QStringLiteral("S");
    // The customer in the closing record is flagged here, and the contract itself is the
    // ClienteAut row below, whose code is the customer's padded to eight digits.
    v.enc().GetCliente()->SetUsaCartaFrete(true);
    v.banco.Insere(QStringLiteral("ClienteAut"), {{{QStringLiteral("CodCliente"), QStringLiteral("00000123")},
                                                   {QStringLiteral("UsaCartaFrete"), QStringLiteral("S")},
                                                   {QStringLiteral("tipopagto"), 2},
                                                   {QStringLiteral("diasemanal"), 3}}});
    // Shared by both runs so that the second letter has the same number and customer as the first,
    // which is what makes it a duplicate.
    const auto carta = [](TFEncCartaFrete* d) {
        Digita(d, "NumDoc", QStringLiteral("CF1"));
        Digita(d, "NomeFunc", QStringLiteral("JOAO"));
        Digita(d, "VlrCartaFrete", QStringLiteral("150,00"));
    };
    QString troco;
    ModalDriver driver;
    Dirige<TFEncCartaFrete>(driver, [&](TFEncCartaFrete* d) {
        carta(d);
        troco = FindControl<QLineEdit>(d, QStringLiteral("VlrTrocoCartaFrete"))->text();
        Tecla(d, Qt::Key_F4);
    });
    {
        // The block destroys the first dialog before the second one is opened further down.
        TFEncCartaFrete dialogo;
        tela.modelo.valores.cartaFrete = dialogo.InformaCartasFrete(10000);
    }
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(troco, QStringLiteral("50,00"));
    // The payment is the whole letter, 150,00, not the 100,00 used; the 50,00 of difference is the
    // change.
    EXPECT_EQ(tela.modelo.valores.cartaFrete, 15000);

    ASSERT_TRUE(F12());
    EXPECT_EQ(
        v.Le(QStringLiteral("MvCartaFrete"), Colunas({"NumDocumento", "CodCliente", "VlrCartaFrete", "VlrUtilizado"})),
        (Linhas{{"CF1", "00000123", "150", "100"}}));
    // The fixed clock's 15/03/2024 is a Friday; day 3 is the next Tuesday.
    EXPECT_EQ(v.Le(QStringLiteral("DocuRec"), Colunas({"Dt_Vencimento", "ValorDocto"})),
              (Linhas{{"19/03/2024", "150"}}));

    MessageScript mensagens;
    mensagens.Expect(QStringLiteral("Já existe um documento deste cliente cadastrado no sistema."), mtAlerta);
    // Starts with a text the field will not hold, so the empty value expected at the end shows
    // that the action ran and that the refusal cleared the number.
    QString numeroDepois = QStringLiteral("?");
    ModalDriver denovo;
    Dirige<TFEncCartaFrete>(denovo, [&](TFEncCartaFrete* d) {
        carta(d);
        Tecla(d, Qt::Key_F4);
        numeroDepois = FindControl<QLineEdit>(d, QStringLiteral("NumDoc"))->text();
    });
    // Empties the letters left from the first sale. The refusal then has to come from the row F12
    // wrote to the database, and the total of the new dialog starts from nothing.
    v.enc().GetCartasFrete()->Limpa();
    TFEncCartaFrete dialogo;
    EXPECT_EQ(dialogo.InformaCartasFrete(10000), 0);
    ASSERT_TRUE(denovo.Finish());
    EXPECT_EQ(numeroDepois, QString());
}

// The entry page: a cheque lacking a field is not written; a whole one is written, listed
// after the older ones and chosen; one already listed fails to be written and chooses
// nothing (the earlier cheque is not the one typed). F12 marks the new one given.
TEST_F(DialogosNoBanco, ChequeTrocoNovoGravadoEEscolhido)
{
    v.params().ParamEcf.UsaPosto = QStringLiteral("S");
    ChequeTroco("101", 30, 10);
    // Fills the entry page opened by F2 and tries to write it with the K mnemonic. The due date is
    // typed as bare digits, 20032024, and is stored as 20/03/2024.
    const auto novo = [](TFEncChequeTroco* d, const char* banco, const char* numero, const char* valor) {
        Tecla(d, Qt::Key_F2);
        Digita(d, "CodBanco", QLatin1String(banco));
        Digita(d, "CodAgencia", QStringLiteral("1234"));
        Digita(d, "CodConta", QStringLiteral("99"));
        Digita(d, "NumCheque", QLatin1String(numero));
        Digita(d, "Vencimento", QStringLiteral("20032024"));
        Digita(d, "ValorCheque", QLatin1String(valor));
        Mnemonico(d, Qt::Key_K);
    };
    MessageScript mensagens;
    QStringList vistos;
    // Notes the state as text for one comparison after the dialog closes. Rows count from 0, so
    // "atual 1" is the second line.
    const auto olha = [&](TFEncChequeTroco* d) {
        auto* grade = FindControl<QTableView>(d, QStringLiteral("GridChequeTroco"));
        vistos << QStringLiteral("%1 linhas, atual %2, cheques %3, restante %4")
                      .arg(grade->model()->rowCount())
                      .arg(grade->currentIndex().row())
                      .arg(FindControl<QLineEdit>(d, QStringLiteral("VlrCheques"))->text(),
                           FindControl<QLabel>(d, QStringLiteral("LbVlrRestante"))->text());
    };
    ModalDriver driver;
    Dirige<TFEncChequeTroco>(driver, [&](TFEncChequeTroco* d) {
        mensagens.Expect(QStringLiteral("O Código do Banco não pode ficar em Branco!"), mtAlerta);
        novo(d, "", "777", "15,00");
        mensagens.VerifyAndClear();
        // Gives up the refused entry, so the next call to novo starts again from F2.
        Mnemonico(d, Qt::Key_A);
        novo(d, "341", "777", "15,00");
        olha(d);
        // Matched by its beginning, because the text after it is not fixed by this test.
        mensagens.ExpectMatching(QStringLiteral("^Erro ao gravar Cheque Troco\\. "), mtInformacao);
        // Same bank, agency, account and number as the cheque inserted above, but with 12,00
        // instead of 30,00, so a wrong choice would show in the totals.
        novo(d, "001", "101", "12,00");
        mensagens.VerifyAndClear();
        olha(d);
        Tecla(d, Qt::Key_F4);
    });
    TFEncChequeTroco dialogo;
    const qint64 cheques = dialogo.InformaChequesTroco(5000);
    ASSERT_TRUE(driver.Finish());
    // The new cheque of 15,00 leaves 50,00 - 15,00 = 35,00. After the failed write the current row
    // goes back to 0, yet the sums stay the same: neither the typed 12,00 nor the listed 30,00 was
    // chosen.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("2 linhas, atual 1, cheques 15,00, restante 35,00"),
                                   QStringLiteral("2 linhas, atual 0, cheques 15,00, restante 35,00")}));
    EXPECT_EQ(cheques, 1500);

    // 115,00 in cash on 100,00 gives 15,00 of change, exactly the cheque chosen.
    tela.modelo.valores.dinheiro = 11500;
    tela.modelo.valores.chequeTroco = cheques;
    ASSERT_TRUE(F12());
    EXPECT_EQ(v.Le(QStringLiteral("ChequeTroco"),
                   Colunas({"CodBanco", "NumCheque", "Vencimento", "VlrCheque", "Emitido", "Cupom"})),
              (Linhas{{"001", "101", "", "30", "N", ""}, {"341", "777", "20/03/2024", "15", "S", Coo()}}));
}

} // namespace
