// A coupon sold through the item road, finalised and then cancelled: every table is back
// to what it was before the sale, but for the marks the cancellation leaves on purpose.
#include "core/registros/classCartaFrete.h"
#include "core/registros/classCheque.h"
#include "core/registros/classDAV.h"

#include "FinalizaTeste.h"
#include "core/registros/classAbastecimento.h"
#include "harness/FixedClock.h"
#include "harness/FuelFixture.h"
#include "harness/MessageScript.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using sql::teste::Colunas;
using sql::teste::ComparaSemMarcas;
using sql::teste::FinalizaTeste;
using sql::teste::Linhas;

// Sells, finalises and cancels coupons in many forms, and compares snapshots of the database from
// before the sale and after the cancellation. The first tests cover a plain coupon and the order
// that gathers a day's coupons, including one left open and recovered. The last runs a table of
// sales, each with a function that seeds rows and payments, one that sells the items and one that
// checks the marks left behind. Seeding must come before the snapshot and selling after it, or the
// comparison would count seeded rows as changes or miss the sale's own writes.
std::unique_ptr<TCheque> Cheque(double valor)
{
    auto c = std::make_unique<TCheque>();
    c->SetBanco(QStringLiteral("001"));
    c->SetAgencia(QStringLiteral("1234"));
    c->SetConta(QStringLiteral("99"));
    c->SetNumCheque(QStringLiteral("100"));
    c->SetDtEmissao(QStringLiteral("15/03/2024"));
    c->SetDtEntrada(QStringLiteral("15/03/2024"));
    c->SetValor(valor);
    c->SetCnpjCpf(QStringLiteral("12345678909"));
    return c;
}

// The cancellation runs inside a transaction that its caller opens and commits. Nothing is caught
// here, so an error from the database ends the test as a failure.
void Cancela(FinalizaTeste& v)
{
    v.dm().IniciaTransacao(1);
    v.dm().CancelaCupomBanco();
    v.dm().ConfirmaTransacao(1);
}

TEST(CancelaIdaEVolta, CupomFinalizadoECanceladoDeixaSoAsMarcas)
{
    FinalizaTeste v;
    v.enc().GetTipoOperacao()->SetAtualEst(QStringLiteral("S"));
    v.Produto(QStringLiteral("000001"), 10, 100);
    v.Produto(QStringLiteral("000002"), 5, 50);
    // Taken once the products exist and before the first item is sold, so the starting stock of
    // 100 and 50 is part of what must come back.
    const auto antes = v.Fotografia();
    v.Vende(QStringLiteral("000001"), 2, 10);
    v.Vende(QStringLiteral("000002"), 4, 5);
    // The items come to 2 x 10 + 4 x 5 = 40, and the payments match: 12 in cash less 2 of change,
    // 5 by cheque, 10 receivable and 15 by card.
    v.enc().SetVlrDinheiro(12);
    v.enc().SetVlrTroco(2);
    v.enc().SetCheques(std::make_unique<TColCheques>());
    v.enc().GetCheques()->Adiciona(Cheque(5));
    v.enc().SetVlrCheque(5);
    // The odd cent goes to the first instalment: 3.34 + 3.33 + 3.33 = 10.
    v.Receber(10, {{"15/03/2024", 3.34}, {"15/04/2024", 3.33}, {"15/05/2024", 3.33}});
    v.Cartao("0010", 15);
    ASSERT_TRUE(v.Finaliza());
    // 50 - 4 = 46. This and the next check prove that the sale did write, since a sale that
    // changed nothing would also pass the final comparison.
    ASSERT_EQ(v.Estoque(QStringLiteral("000002")), 46);
    ASSERT_GT(v.Conta(QStringLiteral("DocuRec")), 0);

    Cancela(v);
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), {QStringLiteral("Cancelado")}), (Linhas{{"S"}}));
    EXPECT_EQ(v.Le(QStringLiteral("VendPdv"), {QStringLiteral("Cancelado")}), (Linhas{{"S"}, {"S"}}));
    ComparaSemMarcas(antes, v.Fotografia());
}

// Under AgruparVendas "S" the second coupon is taken back out of the day order: its
// header, items and billing equal the one-coupon state to the cent.
// Coupon 42 finalised into the day order, and coupon 43 on its way.
void PrimeiroCupomDoDia(FinalizaTeste& v)
{
    v.params().ParamEcf.AgruparVendas = QStringLiteral("S");
    v.enc().GetTipoOperacao()->SetAtualEst(QStringLiteral("S"));
    v.Produto(QStringLiteral("000001"), 10, 100);
    v.Vende(QStringLiteral("000001"), 2, 10);
    v.enc().SetVlrDinheiro(20);
    ASSERT_TRUE(v.Finaliza());
    // The sold item would otherwise still be in the queue and be counted in coupon 43 as well.
    v.env.fila().Limpa();
    // The test printer's number is moved on by hand, so that the next sale gets rows of its own
    // beside those of coupon 000042.
    v.impressora().coo = 43;
}

TEST(CancelaIdaEVolta, SegundoCupomDoPedidoDoDia)
{
    FinalizaTeste v;
    PrimeiroCupomDoDia(v);
    // The baseline already holds the first coupon, because its share of the day order must survive
    // the cancellation of the second.
    const auto umCupom = v.Fotografia();
    // 3 x 9.99 = 29.97, paid with 30 less 0.03 of change. The uneven price and the adjustment put
    // cents into the order's totals, so an amount taken out differently from how it was added
    // would show.
    v.Vende(QStringLiteral("000001"), 3, 9.99);
    v.enc().SetVlrDinheiro(30);
    v.enc().SetVlrTroco(0.03);
    v.enc().SetAjuste(-0.5);
    ASSERT_TRUE(v.Finaliza());
    Cancela(v);
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), {QStringLiteral("Cupom"), QStringLiteral("Cancelado")}),
              (Linhas{{"000042", "N"}, {"000043", "S"}}));
    ComparaSemMarcas(umCupom, v.Fotografia());
}

// A coupon that never finished its closing was never added to the day order: its
// recovery at start-up leaves the day order as the finished coupons left it.
TEST(CancelaIdaEVolta, CupomInacabadoRecuperadoNaoMexeNoPedidoDoDia)
{
    FinalizaTeste v;
    PrimeiroCupomDoDia(v);
    const auto umCupom = v.Fotografia();
    v.Vende(QStringLiteral("000001"), 3, 10);
    // 100 - 2 - 3 = 95: the item left the stock when it was sold, although the coupon was never
    // closed, so the recovery has stock to return.
    ASSERT_EQ(v.Estoque(QStringLiteral("000001")), 95);
    MessageScript mensagens;
    // The alert is raised during the recovery, so it has to be scripted before that call.
    mensagens.Expect(QStringLiteral("O Cupom 000043 não foi finalizado corretamente e será cancelado!"), mtAlerta);
    // Unlike Cancela, the test opens no transaction around this call.
    v.dm().RecuperaCuponsAbertos();
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), {QStringLiteral("Cupom"), QStringLiteral("Cancelado")}),
              (Linhas{{"000042", "N"}, {"000043", "S"}}));
    ComparaSemMarcas(umCupom, v.Fotografia());
}

// Each way of selling: the rows it needs exist before the snapshot, the items go through
// the item road after it, and the cancellation leaves only its own marks.
struct Venda {
    const char* nome;
    std::function<void(FinalizaTeste&)> prepara; // rows and payments, before the snapshot
    std::function<void(FinalizaTeste&)> vende;   // the item road, after it
    std::vector<const char*> escritas;           // tables the finalised sale must have changed
    std::vector<const char*> marcadas;           // tables the cancellation leaves marked
    std::function<void(FinalizaTeste&)> confere; // those marks
};

// Builds a single row from name and value pairs, which keeps the long seeds below readable.
void Insere(FinalizaTeste& v, const char* tabela, std::initializer_list<std::pair<const char*, QVariant>> colunas)
{
    TestDatabase::Linha l;
    for (const auto& [nome, valor] : colunas)
        l.insert(QLatin1String(nome), valor);
    v.banco.Insere(QLatin1String(tabela), {l});
}

// Puts the item in the queue without selling it. The reference lets the caller add lots, a serial
// number or pump data before VendeUltimo writes the item.
TProduto& ItemDaFila(FinalizaTeste& v, const char* codigo, double quantidade, double preco)
{
    return v.Item(QLatin1String(codigo), quantidade, preco);
}

void VendeUltimo(FinalizaTeste& v)
{
    // Positions count from zero, so with two items queued this sells item 1. The queue must not be
    // empty, or the index would be -1.
    v.VendeItem(v.env.fila().NumeroItens() - 1);
}

// Three items (two of lot L1, one of serial SN1), a comanda closed with the coupon, cash
// with change, a cheque, a receivable whose first instalment is settled on the spot, an
// agreement, a TEF card and a financing.
void PreparaCompleta(FinalizaTeste& v)
{
    v.params().ParaCad.LiquidarDocAVistaRec = QStringLiteral("S");
    v.params().ParaFat.ControleSerie = QStringLiteral("S");
    v.enc().GetTipoOperacao()->SetAtualEst(QStringLiteral("S"));
    v.Produto(QStringLiteral("000001"), 10, 100);
    v.Produto(QStringLiteral("000002"), 50, 5);
    v.Produto(QStringLiteral("000003"), 7, 20);
    Insere(
        v, "Lotes",
        {{"CodEmpresa", "01"}, {"CodProd", "000001"}, {"CodLote", "L1"}, {"Quantidade", 100.0}, {"QtdeBaixada", 0.0}});
    Insere(v, "ContSer",
           {{"IdContSer", 1000},
            {"NUMSERIE", "SN1"},
            {"CODPROD", "000002"},
            {"CODEMPRESA", "01"},
            {"TIPOMOV", "01"},
            {"MOVATUAL", "S"}});
    // Comanda 7 starts open, with a zero in its closing column; VendeCompleta closes it after the
    // snapshot.
    Insere(v, "comandaC", {{"CodEmpresa", "01"}, {"CodVenda", 7}, {"Referencia", "MESA 7"}, {"fechamento", 0}});
    Insere(v, "CartCon", {{"Codigo", "0009"}, {"Nome", "VISA"}});
    v.Financiamento();
    v.Convenio("0004", 5, 0);
    // The "77" is the identification that the card row is later checked for.
    v.Cartao("0009", 20, "77");
    v.enc().SetVlrDinheiro(20);
    v.enc().SetVlrTroco(2);
    v.enc().SetCheques(std::make_unique<TColCheques>());
    v.enc().GetCheques()->Adiciona(Cheque(5));
    v.enc().SetVlrCheque(5);
    // Three instalments of 10 make the 30. The first falls due on 15/03/2024, the day the test's
    // clock is fixed at, which is what makes it payable on the spot.
    v.Receber(30, {{"15/03/2024", 10}, {"14/04/2024", 10}, {"14/05/2024", 10}});
}

void VendeCompleta(FinalizaTeste& v)
{
    // The lot has to be attached before the item is sold, and its quantity matches the item's 2.
    ItemDaFila(v, "000001", 2, 10).SetLotes(sql::teste::UmLote(QStringLiteral("000001"), 2));
    VendeUltimo(v);
    TProduto& serie = ItemDaFila(v, "000002", 1, 50);
    serie.SetControleSerie(QStringLiteral("S"));
    // The serial object has to be set first, because the next line reaches through it to fill in
    // the number.
    serie.SetSerial(std::make_unique<TSerial>());
    serie.GetSerial()->SetNumSerie(QStringLiteral("SN1"));
    VendeUltimo(v);
    v.Vende(QStringLiteral("000003"), 3, 7);
    // COMANDAC is listed as written but not as marked, so the cancellation has to open the comanda
    // again.
    v.dm().FechaComandas({7});
}

// A quote imported with its delivery plan: one row waiting for the item marked "A".
void PreparaOrcamento(FinalizaTeste& v)
{
    v.params().ParaFat.UtilizaControleEntrega = true;
    v.params().ParaFat.UsaAberturaCaixa = QStringLiteral("S");
    v.params().ParamEcf.ImpOrcFechado = QStringLiteral("N");
    // The two feed codes differ on purpose: the quote starts with FEEDECF, and the final check can
    // tell that code from FEED1.
    v.params().ParaCad.CodigoFeed1 = QStringLiteral("FEED1");
    v.params().Importacao.CODIGOFEEDECF = QStringLiteral("FEEDECF");
    auto orc = std::make_unique<TOrcamento>(QDate(2024, 3, 15));
    orc->SetCodEmpresa(QStringLiteral("01"));
    orc->SetCodigo(QStringLiteral("00000050"));
    orc->SetTipoDav(QStringLiteral("99"));
    orc->SetNomeCliente(QStringLiteral("JOAO"));
    // The coupon takes ownership, so the local pointer is empty from here on.
    v.enc().SetOrcamento(std::move(orc));
    Insere(v, "OrcCabe", {{"CodEmpresa", "01"}, {"CodOrc", "00000050"}, {"CodigoFeed", "FEEDECF"}});
    // The delivery is tied to the quote by document number and type, the same "00000050" and "99"
    // set on the object above.
    Insere(v, "EntregaC", {{"IDENTREGAC", 1}, {"CODEMPRESA", "01"}, {"DOCUMENTO", "00000050"}, {"TIPO", "99"}});
    // The planned quantity equals the 2 units sold. Status "01" is seeded so that its blank value
    // after the cancellation shows up as a change.
    Insere(v, "EntregaI",
           {{"IDENTREGAI", 1},
            {"CODEMPRESA", "01"},
            {"IDENTREGAC", 1},
            {"CODPROD", "000001"},
            {"QUANTIDADE", 2.0},
            {"TIPOENTREGA", "E"},
            {"STATUS", "01"},
            {"DATAPENTREGA", QDate(2024, 3, 20)}});
    // Cash covers the sale exactly: 2 x 10 = 20.
    v.enc().SetVlrDinheiro(20);
}

// An order "55"/"00000088" of the customer, imported without the stock priority.
void PreparaPedido(FinalizaTeste& v)
{
    // With "S" the finalisation would replace the order's own documents, the case that
    // CancelaPedidoImportado covers.
    v.params().ParamEcf.PrioridadeEstoqueECF = QStringLiteral("N");
    Insere(v, "PedidoC",
           {{"CodEmpresa", "01"},
            {"TipoPedido", "55"},
            {"CodPedido", "00000088"},
            {"CodCliente", "00000123"},
            {"CodOper", "500"},
            {"StatusPedido", "01"}});
    auto pedido = std::make_unique<TPedido>();
    pedido->SetCodEmpresa(QStringLiteral("01"));
    pedido->SetTipoDav(QStringLiteral("55"));
    pedido->SetCodigo(QStringLiteral("00000088"));
    pedido->SetCodCliente(QStringLiteral("00000123"));
    v.enc().SetPedido(std::move(pedido));
    v.enc().SetVlrDinheiro(20);
}

// A quote of a DAV file and an item of the Farmácia Popular programme paid by its
// agreement: rows the finalisation writes and only their own cancellations mark.
void PreparaDavFarmacia(FinalizaTeste& v)
{
    v.Produto(QStringLiteral("000001"), 10, 100);
    v.ReceitaFarmaciaPopular();
    auto orc = std::make_unique<TOrcamento>(QDate(2024, 3, 15));
    orc->SetCodEmpresa(QStringLiteral("01"));
    orc->SetCodigo(QStringLiteral("00000077"));
    orc->SetData(QStringLiteral("10/03/2024"));
    // Sets this quote apart from the one in PreparaOrcamento: here the finalisation is expected to
    // write DAVTXT too.
    orc->SetArquivoDav(true);
    v.enc().SetOrcamento(std::move(orc));
    Insere(v, "OrcCabe", {{"CodEmpresa", "01"}, {"CodOrc", "00000077"}});
    // The agreement pays the full 2 x 10 = 20, so no cash is set.
    v.Convenio("0005", 20, 0);
}

void ConfereDavFarmacia(FinalizaTeste& v)
{
    // The programme is installed in the global context and not in the fixture, so it is removed
    // here before the next sale in the table runs.
    Contexto().InstalaFarmaciaPopular(nullptr);
    EXPECT_EQ(v.Le(QStringLiteral("davtxt"), Colunas({"coddav", "COO"})).size(), 1u);
    // The coupon is cancelled by now, yet the programme's own row must still say "N".
    EXPECT_EQ(v.Le(QStringLiteral("FARMACIAPOPULARC"), Colunas({"CUPOM", "CANCELADO"})), (Linhas{{"000042", "N"}}));
    EXPECT_EQ(v.Le(QStringLiteral("FARMACIAPOPULARI"), Colunas({"CODPROD"})), (Linhas{{"000001"}}));
}

// A fuel station: two pending fuellings of nozzle 01/01, a freight letter and a change
// cheque of the customer's.
const QStringList kAbastecimento =
    Colunas({"DATA", "HORA", "CODBICO", "COMBUSTIVEL", "LITRAGEM", "VALOR", "PRECOUNIT", "DESCONTO", "ENCERRANTEFINAL",
             "CODPROD", "CODGRADE", "CONTROLE", "EMITIDO"});

// The two fuellings seeded with this differ in their hour alone, so the hour is what tells them
// apart. The amounts agree: 20 litres at 5.00 make 100.
void Abastecimento(FinalizaTeste& v, const char* hora)
{
    Insere(v, "MVABAST",
           {{"DATA", QDate(2024, 3, 15)},
            {"HORA", hora},
            {"CODBICO", "01/01"},
            {"COMBUSTIVEL", "PRODUTO GAS"},
            {"LITRAGEM", 20.0},
            {"VALOR", 100.0},
            {"PRECOUNIT", 5.0},
            {"DESCONTO", 0.0},
            {"ENCERRANTEFINAL", 1000.0},
            {"CODPROD", "GAS"},
            {"CODGRADE", "0000"},
            {"CONTROLE", "CTRL1"},
            {"EMITIDO", "N"}});
}

void PreparaPosto(FinalizaTeste& v)
{
    v.params().ParamEcf.UsaPosto = QStringLiteral("S");
    v.params().ParamEcf.GrupoCombustivel = QStringLiteral("010");
    v.enc().GetTipoOperacao()->SetAtualEst(QStringLiteral("S"));
    v.Produto(QStringLiteral("GAS"), 5, 1000);
    FuelFixture posto(v.banco);
    // The nozzle refers to tank 01, so the tank goes in first; the shift's control CTRL1 is the
    // one the fuellings carry.
    posto.Tanque(QStringLiteral("01"), QStringLiteral("GAS"));
    posto.Bico(QStringLiteral("01/01"), QStringLiteral("01"));
    posto.TurnoAberto(QStringLiteral("0001"), QStringLiteral("CTRL1"), QDate(2024, 3, 15));
    Abastecimento(v, "09:30:00");
    Abastecimento(v, "09:40:00");
    // The cheque starts as not issued, with shift and control blank. CHEQUETROCO is not among the
    // marked tables, so the cancellation must bring it back to this state.
    Insere(v, "ChequeTroco",
           {{"CodEmpresa", "01"},
            {"CodBanco", "001"},
            {"CodAgencia", "1234"},
            {"Conta", "99"},
            {"NumCheque", "000123"},
            {"Emitido", "N"},
            {"CodTurno", ""},
            {"Controle", ""},
            {"VlrCheque", 30.0}});
    v.enc().GetCliente()->SetUsaCartaFrete(true);
    auto carta = std::make_unique<TCartaFrete>();
    carta->SetCodEmpresa(QStringLiteral("01"));
    carta->SetNumDocto(QStringLiteral("CF1"));
    carta->SetCodCliente(QStringLiteral("00000123"));
    carta->SetValor(150);
    v.enc().SetCartasFrete(std::make_unique<TColCartasFrete>());
    v.enc().GetCartasFrete()->Adiciona(std::move(carta));
    auto troco = Cheque(30);
    // Bank, agency and account already match the seeded row; the number must match too, in place
    // of the helper's default "100".
    troco->SetNumCheque(QStringLiteral("000123"));
    v.enc().SetChequesTroco(std::make_unique<TColCheques>());
    v.enc().GetChequesTroco()->Adiciona(std::move(troco));
    v.enc().SetVlrDinheiro(100);
}

// Each fuelling leaves the pending list as its item is sold; the second item is
// cancelled before the closing and its fuelling is pending again already.
void VendePosto(FinalizaTeste& v)
{
    for (const char* hora : {"09:30:00", "09:40:00"}) {
        TColAbastecimento tomados;
        auto a = std::make_unique<TAbastecimento>();
        // Date and hour are held apart, so the date carries midnight and the hour goes in as text,
        // as in the seeded row.
        a->SetData(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
        a->SetHora(QLatin1String(hora));
        a->SetCodBico(QStringLiteral("01/01"));
        tomados.Add(std::move(a));
        // The fuelling is taken off the pending list before its item is sold, and a failure here
        // leaves the function at once.
        ASSERT_TRUE(v.dm().ExcluiAbastecimento(tomados));
        TProduto& item = ItemDaFila(v, "GAS", 20, 5);
        item.SetCodGrupo(QStringLiteral("010"));
        item.SetCodBico(QStringLiteral("01/01"));
        item.SetLitragemBomba(20);
        item.SetEncerranteFinal(1000);
        // The same hour goes on the item, which keeps it matched to the fuelling it came from.
        item.SetHoraMov(QLatin1String(hora));
        VendeUltimo(v);
    }
    // The queue counts from zero and the coupon from one, so index 1 here and item "2" in the next
    // call are the same item.
    v.CancelaItem(1);
    // With this fuelling restored before the closing, the cancellation has just the 09:30 one left
    // to give back; restoring both would leave a duplicate.
    ASSERT_TRUE(v.dm().RestauraAbastecimento(QStringLiteral("000042"), QStringLiteral("01"), QStringLiteral("2"),
                                             QStringLiteral("09:40:00")));
}

// Runs one cycle per sale: seed, snapshot, sell, finalise, confirm that the listed tables changed,
// cancel, check the marks, compare. To add a way of selling, add an entry with its three functions
// and two table lists. A table belongs in the second list when the cancellation is meant to leave
// it different from the snapshot.
TEST(CancelaIdaEVolta, CadaFormaDeVendaVoltaAoInstantaneo)
{
    const Venda vendas[] = {
        {"lotes serie comanda convenio cartao TEF e financiamento",
         PreparaCompleta,
         VendeCompleta,
         {"CONTSER", "LOTEMOVBAIXA", "COMANDAC", "CONVENCEFAT", "FINANCIAMENTO", "DOCUREC", "MOVIREC", "MOVIMEN",
          "PRETERC", "ENCCARTAO", "COMPPROD"},
         {"ENCCARTAO"},
         [](FinalizaTeste& v) {
             EXPECT_EQ(v.Le(QStringLiteral("EncCartao"), Colunas({"Cupom", "Identificacao", "Cancelado"})),
                       (Linhas{{"000042", "77", "N"}}))
                 << "the TEF cancellation marks it, not the coupon's";
         }},
        {"orcamento importado com plano de entrega",
         [](FinalizaTeste& v) {
             v.Produto(QStringLiteral("000001"), 10, 100);
             PreparaOrcamento(v);
         },
         [](FinalizaTeste& v) { v.Vende(QStringLiteral("000001"), 2, 10).SetMarcaEntrega(QStringLiteral("A")); },
         {"ORCCABE", "ENTREGAC", "ENTREGAI"},
         {"ORCCABE", "ENTREGAC", "ENTREGAI"},
         [](FinalizaTeste& v) {
             EXPECT_EQ(v.Le(QStringLiteral("OrcCabe"), Colunas({"CodigoFeed"})), (Linhas{{"FEEDECF"}}));
             EXPECT_EQ(v.Le(QStringLiteral("EntregaC"), Colunas({"DATALIBERACAO"})), (Linhas{{""}}));
             // The plan survives with its quantity, type and planned date, while status and
             // delivery dates are blank. The seeded status was "01", so the table cannot equal the
             // snapshot and is listed as marked.
             EXPECT_EQ(
                 v.Le(QStringLiteral("EntregaI"), Colunas({"QUANTIDADE", "TIPOENTREGA", "STATUS", "DATAENTREGA",
                                                           "DATAINICIOSTATUS", "HORAINICIOSTATUS", "DATAPENTREGA"})),
                 (Linhas{{"2", "E", "", "", "", "", "20/03/2024"}}));
         }},
        {"pedido importado sem prioridade do estoque",
         [](FinalizaTeste& v) {
             v.Produto(QStringLiteral("000001"), 10, 100);
             PreparaPedido(v);
         },
         [](FinalizaTeste& v) { v.Vende(QStringLiteral("000001"), 2, 10); },
         {"PEDIDOC"},
         {"PEDIDOC"},
         [](FinalizaTeste& v) {
             // The order keeps its type, code, customer and operation 500, but the status goes
             // from "01" to "04" and the coupon number and machine stay stamped on it.
             EXPECT_EQ(v.Le(QStringLiteral("PedidoC"), Colunas({"TipoPedido", "CodPedido", "CodCliente", "CodOper",
                                                                "NumCupom", "StatusPedido", "Maquina"})),
                       (Linhas{{"55", "00000088", "00000123", "500", "000042", "04", "001"}}));
         }},
        {"DAV de arquivo e Farmacia Popular",
         PreparaDavFarmacia,
         [](FinalizaTeste& v) { v.Vende(QStringLiteral("000001"), 2, 10).SetFarmaciaPopular(true); },
         {"DAVTXT", "FARMACIAPOPULARC", "FARMACIAPOPULARI", "ORCCABE"},
         {"DAVTXT", "FARMACIAPOPULARC", "FARMACIAPOPULARI", "ORCCABE"},
         ConfereDavFarmacia},
        {"posto com carta frete e cheque troco",
         PreparaPosto,
         VendePosto,
         {"MVABAST", "MVCARTAFRETE", "CHEQUETROCO", "COMPPROD"},
         {"MVABAST"},
         [](FinalizaTeste& v) {
             Linhas pendentes;
             for (const char* hora : {"09:30:00", "09:40:00"})
                 pendentes.push_back({"15/03/2024", hora, "01/01", "PRODUTO GAS", "20", "100", "5", "0", "1000", "GAS",
                                      "0000", "CTRL1", "N"});
             auto lidos = v.Le(QStringLiteral("MVABAST"), kAbastecimento);
             // The read gives no order to rely on, so the rows are sorted; the expected ones are
             // already built in order of hour.
             std::sort(lidos.begin(), lidos.end());
             EXPECT_EQ(lidos, pendentes) << "each fuelling pending once";
         }},
    };
    // Fixed at 10:00, after both fuellings, and on the date of the open shift and the first
    // instalment. It is declared outside the loop so that it holds for all the sales.
    FixedClockGuard relogio(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    for (const Venda& venda : vendas) {
        SCOPED_TRACE(venda.nome);
        // A new fixture per sale keeps rows, settings and payments of one entry out of the next.
        FinalizaTeste v;
        venda.prepara(v);
        const auto antes = v.Fotografia();
        venda.vende(v);
        // A fatal failure here ends the whole test, so the sales further down the table do not
        // run.
        ASSERT_TRUE(v.Finaliza());
        auto vendido = v.Fotografia();
        // Guards against an empty proof: a table the sale never touched would match the snapshot
        // without any work by the cancellation. The names must be spelt as the snapshot's keys
        // are, since at() throws on an unknown one.
        for (const char* tabela : venda.escritas)
            EXPECT_NE(vendido[QLatin1String(tabela)], antes.at(QLatin1String(tabela)))
                << tabela << " untouched by the sale";
        Cancela(v);
        // Every item row must be marked as well as the closing row, including the fuel item that
        // was cancelled before the closing.
        for (const char* marcada : {"Encerra", "VendPdv"})
            for (const auto& linha : v.Le(QLatin1String(marcada), {QStringLiteral("Cancelado")}))
                EXPECT_EQ(linha, (std::vector<std::string>{"S"})) << marcada;
        venda.confere(v);
        ComparaSemMarcas(antes, v.Fotografia(), venda.marcadas);
    }
}

} // namespace
