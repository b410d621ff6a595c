// The receivables consultation and the settlement dialog over a fake database and a scripted
// printer, with the payment dialogs answered by canned openings: the interest of each
// document, the selection, the amounts each means may pay, the surcharge, and what Esc,
// F2 and F12 leave behind.
#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/PaymentContext.h"
#include "closing/receber/DocumentosReceberModelo.h"
#include "closing/receber/LiquidacaoReceber.h"
#include "closing/receber/forms/ConsultaReceber.h"
#include "closing/receber/forms/LiquidaReceber.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/EstiloPdv.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classDocuRec.h"
#include "core/registros/classEncerramento.h"
#include "harness/FakeDatabase.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"
#include "harness/TelaLegivel.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

namespace {

// Shared by the cash and cheque refusals. The agreement's refusal has a different wording and is
// written out where it is expected.
const QString kInferior = QStringLiteral("Valor informado inferior ao valor a pagar!");

// Adds the receipt and agreement totalisers to the default INI and, on request, takes the cash
// form out. QString::replace changes nothing when the text is not found, so both search texts have
// to match lines of DefaultIni exactly, line break included.
QString Ini(bool dinheiro = true)
{
    QString ini = SaleEnvironment::DefaultIni();
    ini.replace(QStringLiteral("[TOTALIZADORES]\n"),
                QStringLiteral("[TOTALIZADORES]\nRECEBIMENTO=01-Recebimento\nCONVENIO=04-Convenio\n"));
    if (!dinheiro)
        ini.replace(QStringLiteral("DINHEIRO=01-Dinheiro\n"), QString());
    return ini;
}

// Gives the printer a fixed movement date, with a two-digit year, so the interest does not depend
// on the day the tests run. The documents of BancoReceber fall due 15 days before it.
class ImpressoraMovimento : public ScriptedPrinter {
public:
    void RetornaDataMovimento(QString& texto) override { texto = QStringLiteral("15/03/24"); }
};

// Answers each search with the same two documents whatever the arguments; what was asked is
// checked through the diary instead.
class BancoReceber : public FakeDatabase {
public:
    std::unique_ptr<TColDocuRec> BuscaDocumentosReceber(const QString& codCliente, const QString& codDocto,
                                                        const QDate& inicio, const QDate& fim) override
    {
        // The multi-argument arg() fills the four places in one pass. An empty document code
        // leaves a gap between two commas, which the consultation's test expects to find.
        diario << QStringLiteral("BuscaDocumentosReceber(%1, %2, %3, %4)")
                      .arg(codCliente, codDocto, inicio.toString(QStringLiteral("dd/MM/yyyy")),
                           fim.toString(QStringLiteral("dd/MM/yyyy")));
        auto documentos = std::make_unique<TColDocuRec>();
        for (auto [codigo, valor] : {std::pair{"12/1", 60.0}, {"13/1", 40.0}}) {
            auto d = std::make_unique<TDocuRec>();
            d->SetTipoDocto(QStringLiteral("01"));
            d->SetCodDocto(QLatin1String(codigo));
            d->SetDtEmissao(QDate(2024, 1, 30));
            // From 29/02/2024 to the movement date of 15/03/2024 are 15 days, half a month at 2 %:
            // 60,00 becomes 60,60 and 40,00 becomes 40,40, together 101,00.
            d->SetDtVencimento(QDate(2024, 2, 29));
            d->SetValorDocto(valor);
            documentos->Add(std::move(d));
        }
        return documentos;
    }
};

// A back office whose server is usable: the switches and the writes, in order.
class BancoComServidor : public BancoReceber {
public:
    bool ServidorDisponivel() override { return true; }
    TConexaoSql* RetornaConexaoLocal() override { return local; }
    void TrocaParaServidor() override { diario << QStringLiteral("TrocaParaServidor"); }
    void TrocaConexao(TConexaoSql* conexao, const QString& caminho) override
    {
        // The connection is written as a word, by comparing it with the one handed out as local,
        // so the diary can be compared as plain text.
        diario << QStringLiteral("TrocaConexao(%1, %2)").arg(conexao == local ? "local" : "outra", caminho);
    }
    void BaixaDocumentoReceber() override { diario << QStringLiteral("BaixaDocumentoReceber"); }
    void GravaPagamentoLiquidacao() override
    {
        // Noted before the throw, so a failed payment still appears in the sequence between the
        // document's write and the rollback.
        diario << QStringLiteral("GravaPagamentoLiquidacao");
        if (falhaPagamento)
            throw ErroBancoDados(QStringLiteral("Falha no pagamento"));
    }
    bool falhaPagamento = false;
    // Only an address to compare: it is not null and unlike any real connection, and no
    // TConexaoSql stands behind it, so it must not be dereferenced.
    TConexaoSql* local = reinterpret_cast<TConexaoSql*>(&diario);
};

// The tests share the closing record held by the printer: the canned dialogs put cheques,
// agreements and cards into it, and the settlement dialog reads them back from there. Amounts come
// in two units, reais as double in the records and in SetTotalPagar, and cents as qint64 in the
// model and the payment dialogs.
class Liquidacao : public ::testing::Test {
protected:
    explicit Liquidacao(bool dinheiro = true) : ambiente(Ini(dinheiro), std::make_unique<ImpressoraMovimento>())
    {
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoReceber>());
        // Needs the INI with the added totalisers, which the environment received in the
        // initialiser list. A subclass that wants another INI has to pass its choice to the
        // constructor, as changing it later would miss this load.
        ImpressoraFiscal()->CarregaTotalizadores();
        ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        BancoReceber& b = static_cast<BancoReceber&>(*DmPdvFisc());
        // The customer is stored as a function that fills in the record handed to it, under the
        // full eight-digit code the tests use.
        b.clientes.insert(QStringLiteral("00000123"), [](TCliente& c) {
            c.SetCodCliente(QStringLiteral("00000123"));
            c.SetNome(QStringLiteral("MARIA SOUZA"));
        });
        ambiente.params().ParaRec.TaxaJuros = 2;
    }
    // Asks the printer each time instead of keeping a pointer, so it follows a record that has
    // been replaced.
    TEncerramento& Enc() const { return *ImpressoraFiscal()->Encerramento(); }
    // The cast holds because both databases these tests install are BancoReceber or derive from
    // it; a test that installs another kind must not call this.
    BancoReceber& banco() const { return static_cast<BancoReceber&>(*DmPdvFisc()); }
    // The dialog over 100,00 due, each recording counted and successful.
    static void ContaGravacoes(TFLiquidaReceber& d, int& gravacoes)
    {
        // The handler keeps a reference to the counter, so the counter has to be declared before
        // the dialog and outlive it.
        d.SetTotalPagar(100);
        d.DefineGravacao([&gravacoes](const ClosingModel&) {
            ++gravacoes;
            return TFLiquidaReceber::Resultado::Gravada;
        });
    }
    static QString Texto(QWidget* d, const char* rotulo)
    {
        return FindControl<QLabel>(d, QLatin1String(rotulo))->text();
    }

    // Declared before the message script, so the environment is built first and destroyed last.
    SaleEnvironment ambiente;
    MessageScript mensagens;
};

// ParaRec rate 2 % a month, printer's movement date 15/03/2024.
TEST_F(Liquidacao, JurosPelaCarenciaPeloTipoEPelaDataDaImpressora)
{
    // Simple interest on 100,00 for 15 days is 100 × 2 % × 15/30 = 1,00. Compound on 1000,00 is
    // 1000 × 1.02^0.5, rounded to 1009,95. Grace days are taken off the delay: with 5 of them, 6
    // days late count as one, 100 × 2 % / 30 = 0,07, where all six would have given 0,40.
    const QDate movimento(2024, 3, 15);
    const struct {
        const char* nome;
        QString tipo;
        double carencia;
        int diasAtraso;
        double valor;
        double esperado;
    } casos[] = {
        {"simples", QString(), 0, 15, 100, 101.00},           {"composto", QStringLiteral("C"), 0, 15, 1000, 1009.95},
        {"dentro da carencia", QString(), 5, 5, 100, 100.00}, {"um dia alem da carencia", QString(), 5, 6, 100, 100.07},
        {"vence no movimento", QString(), 0, 0, 100, 100.00}, {"ainda nao venceu", QString(), 0, -10, 100, 100.00},
    };
    for (const auto& c : casos) {
        // Both settings are written for each row, including the empty type and zero grace, so
        // nothing carries over from the row before.
        ambiente.params().Execucao.TipoJuros = c.tipo;
        ambiente.params().ParaRec.CarenciaJuros = c.carencia;
        // The delay is subtracted from the movement date, so a delay of -10 gives a due date ten
        // days ahead, which must add no interest.
        EXPECT_DOUBLE_EQ(DocumentosReceberModelo::ValorComJurosDe(movimento.addDays(-c.diasAtraso), c.valor),
                         c.esperado)
            << c.nome;
    }
}

TEST_F(Liquidacao, ConsultaPesquisaOClienteDepoisOsDocumentosEMarca)
{
    int pesquisas = 0;
    TRegistroDialogo pesquisa(DialogosFechamento::PesquisaClienteEncerramento, [&] {
        ++pesquisas;
        return QStringLiteral("00000123");
    });
    TFConsultaReceber consulta;
    consulta.show();
    // With no customer filled in, OK opens the customer search and shows the name it found, but
    // does not yet look for documents.
    consulta.BtOkClick();
    EXPECT_EQ(pesquisas, 1);
    EXPECT_EQ(FindControl<QLineEdit>(&consulta, QStringLiteral("MostraCliente"))->text(),
              QStringLiteral("MARIA SOUZA"));
    EXPECT_EQ(banco().Chamadas(QStringLiteral("BuscaDocumentosReceber")), 0) << "a pick asks for a second OK";

    consulta.BtOkClick();
    // Filters left blank reach the database as an empty document code and the widest range of
    // dates, 1950 to 2999, so no document is left out by its date.
    EXPECT_TRUE(banco().diario.contains(QStringLiteral("BuscaDocumentosReceber(00000123, , 01/01/1950, 01/01/2999)")));
    const DocumentosReceberModelo& grade = consulta.Documentos();
    ASSERT_EQ(grade.rowCount(), 2);
    // The cell's text is trimmed before comparing, so only the amount matters and not the blanks
    // around it.
    EXPECT_EQ(grade.index(0, DocumentosReceberModelo::ValorComJuros).data().toString().trimmed(),
              QStringLiteral("60,60"));
    EXPECT_EQ(Texto(&consulta, "LbTotalSemJuros"), QStringLiteral("100,00"));
    EXPECT_EQ(Texto(&consulta, "LbTotalComJuros"), QStringLiteral("101,00"));

    // Nothing is marked yet, so the click must end in this message and not open a settlement.
    mensagens.Expect(QStringLiteral("Não foi selecionado nenhum documento"), mtInformacao);
    consulta.BtLiquidarClick();

    auto* grid = FindControl<QTableView>(&consulta, QStringLiteral("SgDocumentos"));
    grid->setFocus();
    // Space acts on the current row, so it is set first: row 1 is document 13/1, worth 40,40 with
    // interest.
    grid->setCurrentIndex(grade.index(1, 0));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_DOUBLE_EQ(consulta.TotalSelecionado(), 40.40);
    auto* todos = FindControl<QCheckBox>(&consulta, QStringLiteral("CkSelecao"));
    // Checking the box marks all rows rather than inverting them: 13/1, already marked, stays in
    // and the total is the full 101,00.
    todos->click();
    EXPECT_DOUBLE_EQ(consulta.TotalSelecionado(), 101.00);
    todos->click();
    EXPECT_FALSE(grade.Selecionado(0) || grade.Selecionado(1)) << "unchecked marks every row Não";
    consulta.reject();
}

// Esc in the settlement keeps the consultation with its grid; the settlement cleared the
// closing record it used.
TEST_F(Liquidacao, EscNaLiquidacaoMantemAConsulta)
{
    TFConsultaReceber consulta;
    consulta.show();
    // With the code typed in, no search is needed and a single OK brings the documents.
    FindControl<QLineEdit>(&consulta, QStringLiteral("CodCliente"))->setText(QStringLiteral("00000123"));
    consulta.BtOkClick();
    FindControl<QCheckBox>(&consulta, QStringLiteral("CkSelecao"))->click();
    QString cliente;
    double totalPagar = 0;
    ModalDriver driver;
    // Queued before the click, because BtLiquidarClick does not return until the dialog closes.
    // What is needed from the dialog is copied out here, as it may no longer exist when the checks
    // run.
    driver.Expect<TFLiquidaReceber>([&](TFLiquidaReceber* d) {
        cliente = Texto(d, "LbCliente");
        totalPagar = d->Modelo().valores.totalPagar;
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    consulta.BtLiquidarClick();
    // Confirms that the settlement really opened; otherwise Escape would have been sent to nothing
    // and the checks after it would prove little.
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(cliente, QStringLiteral("00000123-MARIA SOUZA"));
    // The model counts in cents, so the 101,00 of the consultation arrives as 10100.
    EXPECT_EQ(totalPagar, 10100);
    EXPECT_DOUBLE_EQ(consulta.TotalDocumentos(), 101.00);
    EXPECT_TRUE(consulta.isVisible());
    EXPECT_EQ(consulta.Documentos().rowCount(), 2);
    EXPECT_TRUE(Enc().GetCliente()->GetCodCliente().isEmpty()) << "the settlement cleared the closing record";
    consulta.reject();
    // Run after the consultation is rejected, so a settlement left open would show up here.
    ExpectNoTopLevelWindow();
}

TEST_F(Liquidacao, DinheiroCobreORestanteComAcrescimoEDaTroco)
{
    // The surcharge is in reais and the cash in cents. The surcharge raises what has to be
    // covered: with 10,00 on 100,00, cash of 100,00 is refused and the whole 110,00 remains,
    // 110,00 is exact, and 120,00 gives 10,00 of change.
    const struct {
        const char* nome;
        double acrescimo;
        qint64 dinheiro;
        bool recusado;
        const char* troco;
        const char* restante;
    } casos[] = {
        {"troco", 0, 15000, false, "50,00", "0,00"},
        {"acrescimo nao coberto", 10, 10000, true, "0,00", "110,00"},
        {"acrescimo coberto", 10, 11000, false, "0,00", "0,00"},
        {"acrescimo com troco", 10, 12000, false, "10,00", "0,00"},
    };
    for (const auto& c : casos) {
        TRegistroDialogo acrescimo(DialogosFechamento::InformaDescontoAcrescimo,
                                   [&](const QString&, double, double) { return c.acrescimo; });
        TRegistroDialogo dinheiro(DialogosFechamento::InformaDinheiro, [&] { return c.dinheiro; });
        TFLiquidaReceber d;
        d.SetTotalPagar(100);
        // The dialog is not shown in this test, so isVisible would be false either way; isHidden
        // tells whether the frame itself was hidden.
        EXPECT_TRUE(FindControl<QFrame>(&d, QStringLiteral("TabDescAcreFin"))->isHidden()) << c.nome;
        if (c.acrescimo > 0) {
            // The surcharge has to come before the cash, since the payment is compared with the
            // total at the moment it is entered.
            d.BtAcresClick();
            EXPECT_FALSE(FindControl<QFrame>(&d, QStringLiteral("TabDescAcreFin"))->isHidden()) << c.nome;
        }
        if (c.recusado)
            mensagens.Expect(kInferior, mtInformacao);
        d.BtDinheiroClick();
        EXPECT_EQ(Texto(&d, "LbTroco"), QLatin1String(c.troco)) << c.nome;
        EXPECT_EQ(Texto(&d, "LbValorRestante"), QLatin1String(c.restante)) << c.nome;
        // The payment form is named only once the cash is accepted; a refusal leaves it empty.
        EXPECT_EQ(ImpressoraFiscal()->recebimento.nomeFormaPagto, c.recusado ? QString() : QStringLiteral("Dinheiro"))
            << c.nome;
        mensagens.VerifyAndClear();
        // This state belongs to the printer and outlives the dialog of each row. Without the
        // reset, the refused second row would find the "Dinheiro" left by the first and fail.
        ImpressoraFiscal()->recebimento = {};
    }
}

// What a short cheque or agreement payment put into the closing record goes with it; a full
// cheque stays for the recording.
TEST_F(Liquidacao, ChequeEConvenioCurtosSaemDoEncerramento)
{
    // The canned dialog reads this by reference, so changing it further down changes what the next
    // opening brings.
    qint64 valorCheque = 5000;
    TRegistroDialogo cheques(DialogosFechamento::InformaCheques, [&](qint64, qint64, qint64) {
        auto cheque = std::make_unique<TCheque>();
        // The amount serves as the number too, so the short cheque ("5000") and the full one
        // ("10000") are not taken for the same cheque.
        cheque->SetNumCheque(QString::number(valorCheque));
        cheque->SetDtEmissao(QStringLiteral("15/03/2024"));
        cheque->SetDtEntrada(QStringLiteral("15/03/2024"));
        cheque->SetValor(valorCheque / 100.0);
        Enc().GetCheques()->Adiciona(std::move(cheque));
        return false;
    });
    TRegistroDialogo convenios(DialogosFechamento::InformaConvenios, [&](qint64) {
        auto convenio = std::make_unique<TConvenio>();
        convenio->SetVlrConvenio(30);
        Enc().GetConvenios()->Add(std::move(convenio));
        // The agreement is stored as 30 reais and returned as 3000 cents, the same amount in the
        // two units; the two have to agree.
        return qint64{3000};
    });
    TFLiquidaReceber d;
    d.SetTotalPagar(100);
    mensagens.Expect(kInferior, mtInformacao);
    // 50,00 against 100,00 is short, so the cheque that the dialog has already added must be taken
    // out again.
    d.BtChequeClick();
    EXPECT_TRUE(Enc().GetCheques()->Vazia());
    EXPECT_EQ(Texto(&d, "LbTotalCheque"), QStringLiteral("0,00"));
    mensagens.Expect(QStringLiteral("O Valor informado é inferior ao valor a pagar!"), mtInformacao);
    d.BtConvenioClick();
    EXPECT_TRUE(Enc().GetConvenios()->Vazia());
    EXPECT_EQ(Texto(&d, "LbTotalConvenio"), QStringLiteral("0,00"));
    valorCheque = 10000;
    d.BtChequeClick();
    // One and not two: the full cheque is alone because the short one was removed when it was
    // refused.
    EXPECT_EQ(Enc().GetCheques()->Count(), 1);
    EXPECT_EQ(Texto(&d, "LbValorRestante"), QStringLiteral("0,00"));
    EXPECT_EQ(ImpressoraFiscal()->recebimento.nomeFormaPagto, QStringLiteral("Cheque"));
}

// The approved cards were charged: F2 keeps them, counted, and clears the rest.
TEST_F(Liquidacao, LimparMantemOsCartoesAprovados)
{
    auto cartao = std::make_unique<TCartao>();
    cartao->SetVlrConvenio(60);
    Enc().GetCartoes()->Add(std::move(cartao));
    auto cheque = std::make_unique<TCheque>();
    cheque->SetValor(10);
    Enc().GetCheques()->Add(std::move(cheque));
    // The dialog is opened over a record that already holds a card of 60,00 and a cheque of 10,00.
    // After the clearing only the card counts, which leaves 40,00 of the 100,00.
    TFLiquidaReceber d;
    d.SetTotalPagar(100);
    d.BtLimparClick();
    EXPECT_EQ(Enc().GetCartoes()->Count(), 1);
    EXPECT_TRUE(Enc().GetCheques()->Vazia());
    EXPECT_EQ(Texto(&d, "LbTotalPago"), QStringLiteral("60,00"));
    EXPECT_EQ(Texto(&d, "LbValorRestante"), QStringLiteral("40,00"));
}

// In the till's look, each button keeps its whole caption while it has the focus.
TEST_F(Liquidacao, LegendasInteirasComOFoco)
{
    // The till's look changes the style sheet and font of the whole application, so both are saved
    // here and put back at the end; otherwise tests that run later would be drawn with it.
    const QString folha = qApp->styleSheet();
    const QFont fonte = QApplication::font();
    AplicaEstiloPdv();
    {
        // The inner block destroys the dialog before the look is restored, so it is not restyled
        // on the way out.
        TFLiquidaReceber d;
        d.SetTotalPagar(100);
        d.show();
        // The captions found cut are joined and compared with an empty text, so a failure prints
        // which buttons they are.
        EXPECT_EQ(BotoesCortados(&d).join(QLatin1Char('\n')).toStdString(), "");
    }
    qApp->setStyleSheet(folha);
    QApplication::setFont(fonte);
}

// By keys in the shown dialog: F12 is refused while something remains; F3 then F12 records once
// and closes.
TEST_F(Liquidacao, TeclasPagamEFinalizam)
{
    TRegistroDialogo dinheiro(DialogosFechamento::InformaDinheiro, [] { return qint64{10000}; });
    int gravacoes = 0;
    TFLiquidaReceber d;
    d.SetTotalPagar(100);
    d.DefineGravacao([&](const ClosingModel& m) {
        ++gravacoes;
        EXPECT_EQ(m.valores.dinheiro, 10000);
        return TFLiquidaReceber::Resultado::Gravada;
    });
    // Belongs to the first F12, pressed before any payment.
    mensagens.Expect(QStringLiteral("Valor pago inferior ao valor a pagar!"), mtInformacao);
    ModalDriver driver;
    driver.Expect<TFLiquidaReceber>([](TFLiquidaReceber* l) {
        // The same key has both outcomes: refused with nothing paid, accepted after F3 brings in
        // the 100,00.
        QTest::keyClick(KeyTarget(l), Qt::Key_F12);
        QTest::keyClick(KeyTarget(l), Qt::Key_F3);
        QTest::keyClick(KeyTarget(l), Qt::Key_F12);
    });
    // Liquida runs until the dialog closes and returns the result given by the recording handler.
    EXPECT_EQ(d.Liquida(), TFLiquidaReceber::Resultado::Gravada);
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(gravacoes, 1);
}

// F12 refuses a payment above what the printer's payment field holds before anything is
// recorded or printed (the printer would refuse it with the receipt half printed); one at
// the limit goes on.
TEST_F(Liquidacao, F12RecusaPagamentoAcimaDoCampoDaImpressora)
{
    ImpressoraFiscal()->MaiorPagamento = 999999999999; // twelve digits of cents
    qint64 valor = 1000000000000;
    TRegistroDialogo dinheiro(DialogosFechamento::InformaDinheiro, [&] { return valor; });
    int gravacoes = 0;
    TFLiquidaReceber d;
    ContaGravacoes(d, gravacoes);
    // The entry itself accepts the amount, which more than covers the 100,00; the printer's limit
    // is applied at F12.
    d.BtDinheiroClick();
    mensagens.Expect(QStringLiteral("O valor em Dinheiro (10.000.000.000,00) é maior do que a impressora fiscal aceita "
                                    "em um pagamento (9.999.999.999,99).\rInforme um valor menor."),
                     mtAlerta);
    d.BtFinalizarClick();
    mensagens.VerifyAndClear();
    EXPECT_EQ(gravacoes, 0);
    valor = 999999999999;
    // The refused amount is still held by the dialog, so it is cleared before the smaller one is
    // entered.
    d.BtLimparClick();
    d.BtDinheiroClick();
    d.BtFinalizarClick();
    EXPECT_EQ(gravacoes, 1);
}

// The work database goes back to the local one after the settlement, also when the local
// path names a host, and also after a failure; the printed receipt is recorded there.
TEST_F(Liquidacao, ServidorSoDuranteALiquidacao)
{
    const struct {
        const char* nome;
        QString caminho;
        bool falha;
    } casos[] = {
        {"arquivo local", QStringLiteral("/dados/VORPANE.FDB"), false},
        {"caminho com host", QStringLiteral("localhost:/dados/VORPANE.FDB"), false},
        {"falha na baixa", QStringLiteral("localhost:/dados/VORPANE.FDB"), true},
    };
    for (const auto& c : casos) {
        // A new database for each row, so the diary starts empty and a failure asked for in one
        // row does not reach another.
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoComServidor>());
        auto& b = static_cast<BancoComServidor&>(*DmPdvFisc());
        if (c.falha) {
            b.falhaPagamento = true;
            mensagens.Expect(QStringLiteral("Erro ao gravar a liquidação do documento no banco!\rMotivo: Falha no "
                                            "pagamento"),
                             mtInformacao);
        }
        // Set alike for each row: only the path of the local database and the failure vary.
        ambiente.params().ParamEcf.AtualizaEst = QStringLiteral("N");
        ambiente.params().ConexaoServ.PRINCIPAL = QStringLiteral("N");
        ambiente.params().Conexao.CAMINHO = c.caminho;
        auto d = std::make_unique<TDocuRec>();
        d->SetCodDocto(QStringLiteral("12/1"));
        d->SetValorDocto(100);
        // The closing record lives through all the rows, so the document of the previous row is
        // removed before another is added.
        Enc().GetColDocuRec()->Limpa();
        Enc().GetColDocuRec()->Add(std::move(d));
        ClosingModel m;
        // Cash for the exact total, so neither change nor a remainder plays a part.
        m.valores.totalPagar = m.valores.dinheiro = 10000;
        TLiquidacaoReceber liquidacao({[](int) {}, {}});
        EXPECT_EQ(liquidacao.GravaLiquidacao(m),
                  c.falha ? TLiquidacaoReceber::Resultado::Falhou : TLiquidacaoReceber::Resultado::Gravada)
            << c.nome;
        // Keeps the connection switches, the transactions and the writes; lookups are dropped, so
        // the order is compared without fixing which queries are made.
        QStringList diario =
            b.diario.filter(QRegularExpression(QStringLiteral("^(Troca|Baixa|Grava|Inicia|Confirma|Desfaz)")));
        // The number after CN is dropped: "GravaDocumentoEmitido(CN, 123)" becomes
        // "GravaDocumentoEmitido(CN)". The list then does not depend on which document number was
        // printed.
        diario.replaceInStrings(QRegularExpression(QStringLiteral("^(GravaDocumentoEmitido\\(CN), \\d+\\)$")),
                                QStringLiteral("\\1)"));
        // Both writes lie within one transaction on the server, and that transaction is closed
        // before the connection goes back. A failure changes only how it ends, rollback instead of
        // commit; the return to the local path must follow in either case.
        QStringList esperado{QStringLiteral("TrocaParaServidor"),
                             QStringLiteral("IniciaTransacao(1)"),
                             QStringLiteral("BaixaDocumentoReceber"),
                             QStringLiteral("GravaPagamentoLiquidacao"),
                             QLatin1String(c.falha ? "DesfazTransacao(1)" : "ConfirmaTransacao(1)"),
                             QStringLiteral("TrocaConexao(local, %1)").arg(c.caminho)};
        // The printed receipt goes to the till's own register, once the local database is back.
        if (!c.falha)
            esperado << QStringLiteral("IniciaTransacao(1)") << QStringLiteral("GravaDocumentoEmitido(CN)")
                     << QStringLiteral("ConfirmaTransacao(1)");
        EXPECT_EQ(diario, esperado) << c.nome;
        // Checked inside the loop, so a message missing from the failing row is reported there and
        // cannot be met by a later one.
        mensagens.VerifyAndClear();
    }
}

// The card gets the next coupon number; a card that covers everything finishes at once.
TEST_F(Liquidacao, CartaoQueCobreTudoFinalizaNaHora)
{
    QString documento;
    qint64 restanteDoCartao = 0;
    // Stands in for the card dialog: it notes the coupon number and the remaining amount it was
    // given, then adds a card that pays all of it, turning cents into reais.
    TRegistroDialogo cartoes(DialogosFechamento::InformaCartoes,
                             [&](PaymentContext& contexto, const QString& cupom, const QString&, qint64 restante) {
                                 documento = cupom;
                                 restanteDoCartao = contexto.remaining();
                                 auto cartao = std::make_unique<TCartao>();
                                 cartao->SetVlrConvenio(restante / 100.0);
                                 Enc().GetCartoes()->Add(std::move(cartao));
                             });
    int gravacoes = 0;
    TFLiquidaReceber d;
    ContaGravacoes(d, gravacoes);
    // No TEF type is set at this point, so the button must stop at the alert without opening the
    // card dialog or recording anything.
    mensagens.Expect(QStringLiteral("Venda com cartão não configurada!"), mtAlerta);
    d.BtCartaoClick();
    EXPECT_EQ(gravacoes, 0);
    ambiente.params().Tef.TIPOTEF = 1;
    // The last coupon was 41, so the card gets 42, padded to six digits as 000042.
    static_cast<ScriptedPrinter&>(ambiente.impressora()).coo = 41;
    d.BtCartaoClick();
    EXPECT_EQ(documento, QStringLiteral("000042"));
    EXPECT_EQ(restanteDoCartao, 10000);
    // Recorded without BtFinalizarClick: the card left nothing to pay, so the button itself
    // finished the settlement.
    EXPECT_EQ(gravacoes, 1);
    EXPECT_EQ(ImpressoraFiscal()->recebimento.nomeFormaPagto, QStringLiteral("Cartao"));
}

// A till whose INI has no cash form. The choice goes through the base constructor because the
// totalisers are loaded there, before this class's own body would run.
class LiquidacaoSemDinheiro : public Liquidacao {
protected:
    LiquidacaoSemDinheiro() : Liquidacao(false) {}
};

// Hiding the button is not enough, since the action can also be reached by key: the call itself
// must return without opening the cash dialog.
TEST_F(LiquidacaoSemDinheiro, F3SemFormaDeDinheiroNaoFazNada)
{
    int aberturas = 0;
    TRegistroDialogo dinheiro(DialogosFechamento::InformaDinheiro, [&] {
        ++aberturas;
        return qint64{10000};
    });
    TFLiquidaReceber d;
    d.SetTotalPagar(100);
    d.BtDinheiroClick();
    EXPECT_EQ(aberturas, 0);
    EXPECT_TRUE(FindControl<QPushButton>(&d, QStringLiteral("PanelDinheiro"))->isHidden());
}

} // namespace
