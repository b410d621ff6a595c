// The quote and order imports on the demo database through the openings their callers use:
// an empty number opens the search, the loaded items move into the sale queue, and the
// dialog watches the queue (here sold by a stepped scheduler) until the count is checked.
#include "closing/PesquisasDemo.h"
#include "closing/importacoes/forms/ImportOrc.h"
#include "closing/importacoes/forms/ImportPed.h"
#include "closing/importacoes/forms/PesqOrcs.h"
#include "closing/importacoes/forms/PesqPeds.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/controle/uThreadImp2.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "harness/BancoTeste.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

namespace {

// Runs the search and import dialogs end to end on a seeded database, with keys pressed by
// ModalDriver steps. Confirming an import fills the queue, whose wake-up posts a zero timer; that
// timer runs the stepped scheduler while the dialog is waiting, and each step sells or drops the
// item at the current index. The dialog then checks the count and leaves its result in the status,
// the queue and the printer's closing record, which the tests read. Database rows last for a whole
// test, while queue and index are reset for each case.
#define T QStringLiteral

using Linha = TestDatabase::Linha;

class Importacoes : public PesquisasDemo {
protected:
    Importacoes()
    {
        ambiente.params().ParamEcf.ValidarEst = T("N");
        ambiente.params().ParamEcf.ImpOrcFechado = T("S");
        ambiente.params().ParamEcf.CdOPerEcf = ambiente.params().ParamEcf.CdOperImp = T("001");
        EsqueceTermino();
        // The receiver in force before is handed back by the destructor; this one would otherwise
        // keep pointing at a destroyed fixture.
        termino_ = DefineReceptorTermino([this] { ++terminos; });
        // The item step, run as the thread would hand it over: one per wake-up of the queue.
        ColProdutos()->DefineDespertador([this] { QTimer::singleShot(0, [this] { escalonador.ExecutaPendentes(); }); });
    }
    ~Importacoes() override
    {
        // The queue is reached through a global accessor, so the callback holding this fixture
        // must be removed first.
        ColProdutos()->DefineDespertador({});
        DefineReceptorTermino(std::move(termino_));
        EsqueceTermino();
    }

    // Writes a header and two lines of one unit each, at 30 and 70, which add up to the header's
    // total of 100.
    void Orcamento(const QString& codigo, const QDate& data, const QString& cliente, double frete = 0)
    {
        banco.Insere(T("OrcCabe"),
                     {{{T("CodEmpresa"), T("01")},
                       {T("codorc"), codigo},
                       {T("codcliente"), cliente},
                       {T("NomeCliente"), cliente == T("00000002") ? T("COMÉRCIO EXEMPLO LTDA") : T("MARIA")},
                       {T("dataorcamento"), data},
                       {T("VENDATROCA"), T("V")},
                       {T("Frete"), frete},
                       {T("TotalOrcamento"), 100.0}}});
        banco.Insere(T("OrcItem"),
                     {ItemOrcamento(codigo, 1, T("000001"), 30), ItemOrcamento(codigo, 2, T("000002"), 70)});
    }
    static Linha ItemOrcamento(const QString& codigo, int sequencia, const QString& produto, double preco)
    {
        return {{T("CodEmpresa"), T("01")}, {T("CodOrc"), codigo},      {T("Sequencia"), sequencia},
                {T("CodProd"), produto},    {T("CodGrade"), T("0000")}, {T("Quantidade"), 1.0},
                {T("PrecoUnit"), preco},    {T("DescontoVlr"), 0.0},    {T("UnidadeSaida"), T("UN")}};
    }
    // Two lines of 25 match the total of 50. The media code 0003 is there to be found later in the
    // closing record.
    void Pedido(const QString& codigo)
    {
        banco.Insere(T("PedidoC"), {{{T("CodEmpresa"), T("01")},
                                     {T("TipoPedido"), T("55")},
                                     {T("CodPedido"), codigo},
                                     {T("CodCliente"), T("00000002")},
                                     {T("DataPedido"), QDate(2024, 3, 15)},
                                     {T("Faturado"), T("S")},
                                     {T("CodigoMidia"), T("0003")},
                                     {T("TotalPedido"), 50.0}}});
        for (int i = 1; i <= 2; ++i)
            banco.Insere(T("PedidoI"), {{{T("CodEmpresa"), T("01")},
                                         {T("TipoPedido"), T("55")},
                                         {T("CodPedido"), codigo},
                                         {T("CodCliente"), T("00000002")},
                                         {T("CodProd"), T("00000") + QString::number(i)},
                                         {T("CodGrade"), T("0000")},
                                         {T("Quantidade"), 1.0},
                                         {T("PrecoUnit"), 25.0},
                                         {T("DescontoVlr"), 0.0},
                                         {T("UnidadeSaida"), T("UN")}}});
    }
    // Reads the displayed text from the model in row order, so comparisons also check the sorting.
    static QStringList Linhas(QTableView* grade, int coluna)
    {
        QStringList r;
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            r << grade->model()->index(i, coluna).data().toString();
        return r;
    }
    // Fetched anew on every call, since a cancelled import leaves the record of a new sale and a
    // reference kept from before could be out of date.
    static TEncerramento& Enc() { return *ImpressoraFiscal()->Encerramento(); }
    // The item index, the queue's count and the status once the import ended.
    static QString Venda()
    {
        return T("%1/%2 status %3")
            .arg(ControlePDV()->GetIndiceItem())
            .arg(ColProdutos()->NumeroItens())
            .arg(StatusAtual());
    }

    // Sells the next item, or drops it as the item step does after a failure.
    TEscalonadorEmLinha escalonador{[this] {
        TControlePDV& controle = *ControlePDV();
        // Stops probing once the dialog has been seen importing, so the attempts to close it are
        // not repeated at each item.
        vistoImportando = vistoImportando || ImportacaoAberta();
        if (descarta.contains(controle.GetIndiceItem())) {
            // The index stays where it is: with item 1 dropped, one item has been sold out of the
            // two the dialog expects, and the check fails.
            CortaFila(controle.GetIndiceItem());
            return;
        }
        // The first item sold opens the coupon, as the item step does.
        controle.SetCupomAberto(true);
        controle.IncrementaIndiceItem();
    }};
    // The coupons the database holds cancelled.
    qint64 CuponsCancelados()
    {
        return sql::teste::Escalar(banco.con(), T("select count(*) from Encerra where Cancelado = 'S'"));
    }
    // What an import whose item the step dropped ends with: its coupon cancelled on the printer
    // and in the database, the queue and the closing record of a new sale.
    static void EsperaCancelada(MessageScript& mensagens)
    {
        mensagens.ExpectMatching(T("^A importação foi cancelada: o cupom \\d{6} foi cancelado\\.$"), mtAlerta);
    }
    // Tries to close the hidden dialog while the queue is sold: it must stay.
    bool ImportacaoAberta()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<TImportacaoDialogo*>(w)) {
                d->reject();
                d->close();
                return d->Importando();
            }
        }
        return false;
    }

    QList<int> descarta;
    bool vistoImportando = false;
    int terminos = 0;
    ReceptorTermino termino_;
};

// The quote of 12 March falls before the starting date of the 13th, so two of three are listed,
// newest first. Filtering by customer 00000001 then leaves quote 00000002 alone, although that
// customer also owns the one outside the period.
TEST_F(Importacoes, PesquisaDeOrcamentosDoPeriodoEDoCliente)
{
    Orcamento(T("00000001"), QDate(2024, 3, 12), T("00000001"));
    Orcamento(T("00000002"), QDate(2024, 3, 13), T("00000001"));
    Orcamento(T("00000003"), QDate(2024, 3, 15), T("00000002"));
    MessageScript mensagens;
    ModalDriver driver;
    driver.Expect<TFPesqOrcs>([](TFPesqOrcs* d) {
        auto* grade = FindControl<QTableView>(d, T("GridOrcs"));
        EXPECT_EQ(FindControl<QLineEdit>(d, T("DataIni"))->text(), T("13/03/2024"));
        EXPECT_EQ(Linhas(grade, 0), QStringList({T("00000003"), T("00000002")}));
        auto* cliente = FindControl<QLineEdit>(d, T("CodCliente"));
        cliente->setFocus();
        // One typed digit is completed to the eight of the stored code, and the name is looked up
        // on Enter.
        TypeText(cliente, T("1"));
        QTest::keyClick(cliente, Qt::Key_Return);
        EXPECT_EQ(cliente->text(), T("00000001"));
        EXPECT_EQ(FindControl<QLabel>(d, T("MostraCliente"))->text(), T("MARIA DA CONCEIÇÃO SILVA"));
        // F9 repeats the search with the customer filter; F4 takes the current row and closes with
        // its number.
        QTest::keyClick(KeyTarget(d), Qt::Key_F9);
        EXPECT_EQ(Linhas(grade, 0), QStringList({T("00000002")}));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(Dialogos::PesquisaOrcamento.Abre(T("01")), T("00000002"));
    EXPECT_TRUE(driver.Finish());
    // The customer picked in the search also reaches the closing record, before anything is
    // imported.
    EXPECT_EQ(Enc().GetCliente()->GetCodCliente(), T("00000001"));
}

TEST_F(Importacoes, OrcamentoEscolhidoNaPesquisaVaiParaAFilaEEhConferido)
{
    // Dropping {1} lets the first item open the coupon and loses the second, so there is a coupon
    // to cancel.
    const struct {
        const char* nome;
        QList<int> descarta;
        QString venda;
        bool cancelada;
    } casos[] = {
        {"todos vendidos", {}, T("2/2 status 11"), false},
        {"item dois recusado", {1}, T("0/0 status 0"), true},
    };
    Orcamento(T("00000007"), QDate(2024, 3, 15), T("00000002"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The sold case leaves two items and an index of 2 behind, which would spoil the counts of
        // the next one.
        ColProdutos()->Limpa();
        ControlePDV()->SetIndiceItem(0);
        descarta = c.descarta;
        vistoImportando = false;
        terminos = 0;
        const qint64 cancelados = CuponsCancelados();
        MessageScript mensagens;
        if (c.cancelada)
            EsperaCancelada(mensagens);
        ModalDriver driver;
        // Enter on the empty number runs the search inside this step.
        driver.Expect<TFImportOrc>([](TFImportOrc* d) {
            auto* numero = FindControl<QLineEdit>(d, T("CodOrc"));
            numero->setFocus();
            QTest::keyClick(numero, Qt::Key_Return);
            EXPECT_EQ(FindControl<QLineEdit>(d, T("CodOrc"))->text(), T("00000007"));
            EXPECT_EQ(FindControl<QLineEdit>(d, T("NomeCliente"))->text(), T("COMÉRCIO EXEMPLO LTDA"));
            EXPECT_EQ(FindControl<QLineEdit>(d, T("NumeroItens"))->text(), T("2"));
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
        // Listed second because it opens second: the import's step is still running, inside its
        // Enter key, when this one is served.
        driver.Expect<TFPesqOrcs>([](TFPesqOrcs* d) { QTest::keyClick(KeyTarget(d), Qt::Key_F4); });
        Dialogos::ImportaOrcamento.Abre();
        EXPECT_TRUE(driver.Finish());
        EXPECT_EQ(Venda(), c.venda);
        EXPECT_EQ(terminos, 0) << "the till goes on";
        // Proves that the dialog was found during the sale and that neither attempt to close it
        // ended the import.
        EXPECT_TRUE(vistoImportando);
        // The flag adds 1 when a cancellation is expected and 0 otherwise.
        EXPECT_EQ(CuponsCancelados(), cancelados + c.cancelada);
        if (c.cancelada) {
            // Either no quote or one without a number is accepted as the state of a fresh sale.
            EXPECT_TRUE(!Enc().GetOrcamento() || Enc().GetOrcamento()->GetCodigo().isEmpty()) << "a new sale";
            continue;
        }
        ASSERT_TRUE(Enc().GetOrcamento());
        EXPECT_EQ(Enc().GetOrcamento()->GetCodigo(), T("00000007"));
        EXPECT_EQ(Enc().GetCliente()->GetCodCliente(), T("00000002"));
    }
}

// An item the step dropped cancels the coupon as for a quote; the web system's orders show no
// item count and no groups.
TEST_F(Importacoes, PedidoDigitadoMostraDezDigitosEUsaOitoNaImportacao)
{
    // A finished order ends in status 22, where a quote ends in 11. The web row sells just like
    // the first and differs in what the dialog shows.
    const struct {
        const char* nome;
        QList<int> descarta;
        bool web;
        QString venda;
        bool cancelada;
    } casos[] = {
        {"todos vendidos", {}, false, T("2/2 status 22"), false},
        {"item dois recusado", {1}, false, T("0/0 status 0"), true},
        {"sistema web", {}, true, T("2/2 status 22"), false},
    };
    Pedido(T("00000123"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ColProdutos()->Limpa();
        ControlePDV()->SetIndiceItem(0);
        // Set in every row, false included, because the parameters are shared by the whole test.
        ambiente.params().ParamEcf.UsaSistemaWeb = c.web;
        descarta = c.descarta;
        terminos = 0;
        const qint64 cancelados = CuponsCancelados();
        MessageScript mensagens;
        if (c.cancelada)
            EsperaCancelada(mensagens);
        ModalDriver driver;
        driver.Expect<TFImportPed>([&](TFImportPed* d) {
            auto* numero = FindControl<QLineEdit>(d, T("CodPedido"));
            numero->setFocus();
            TypeText(numero, T("123"));
            QTest::keyClick(numero, Qt::Key_Return);
            // The field pads 123 to ten digits, while the order is stored and later found in the
            // closing record under eight, 00000123.
            EXPECT_EQ(numero->text(), T("0000000123"));
            EXPECT_EQ(FindControl<QLineEdit>(d, T("Cliente"))->text(), T("COMÉRCIO EXEMPLO LTDA"));
            auto* itens = FindControl<QLineEdit>(d, T("NumeroItens"));
            // In the web system the fields are hidden and also left empty, so both are checked.
            EXPECT_EQ(itens->isHidden(), c.web);
            EXPECT_EQ(itens->text(), c.web ? QString() : T("2"));
            auto* grupos = FindControl<QLineEdit>(d, T("MostraGrupos"));
            EXPECT_EQ(grupos->isHidden(), c.web);
            EXPECT_EQ(grupos->text().isEmpty(), c.web);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
        Dialogos::ImportaPedido.Abre();
        EXPECT_TRUE(driver.Finish());
        EXPECT_EQ(Venda(), c.venda);
        EXPECT_EQ(terminos, 0) << "the till goes on";
        EXPECT_EQ(CuponsCancelados(), cancelados + c.cancelada);
        if (c.cancelada) {
            EXPECT_TRUE(!Enc().GetPedido() || Enc().GetPedido()->GetCodigo().isEmpty()) << "a new sale";
            continue;
        }
        ASSERT_TRUE(Enc().GetPedido());
        EXPECT_EQ(Enc().GetPedido()->GetCodigo(), T("00000123"));
        // The media code travels from the order's header to the closing record along with the
        // customer.
        EXPECT_EQ(Enc().GetCodMidia(), T("0003"));
        EXPECT_EQ(Enc().GetCliente()->GetCodCliente(), T("00000002"));
    }
}

TEST_F(Importacoes, PedidoSemItensAvisaEContinuaAberto)
{
    // A header alone, with a total but no lines, so the order is found and the failure comes from
    // its empty item list.
    banco.Insere(T("PedidoC"), {{{T("CodEmpresa"), T("01")},
                                 {T("TipoPedido"), T("55")},
                                 {T("CodPedido"), T("00000009")},
                                 {T("CodCliente"), T("00000002")},
                                 {T("DataPedido"), QDate(2024, 3, 15)},
                                 {T("Faturado"), T("S")},
                                 {T("TotalPedido"), 50.0}}});
    MessageScript mensagens;
    mensagens.Expect(T("Não foram encontrados ítens para serem impressos!"), mtAlerta);
    ModalDriver driver;
    driver.Expect<TFImportPed>([](TFImportPed* d) {
        auto* numero = FindControl<QLineEdit>(d, T("CodPedido"));
        numero->setFocus();
        TypeText(numero, T("9"));
        // Confirmed without Enter first, so F4 itself has to deal with the typed number.
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        EXPECT_TRUE(d->isVisible());
        // The window and the number field must be usable again after the warning, so that another
        // order can be typed.
        EXPECT_TRUE(d->isEnabled());
        EXPECT_TRUE(numero->isEnabled());
        // Closing works here because no import is under way, unlike during a sale.
        d->reject();
    });
    Dialogos::ImportaPedido.Abre();
    EXPECT_TRUE(driver.Finish());
    // Nothing was handed over, so the queue stays empty and no item could be sold.
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0);
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
