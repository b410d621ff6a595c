// The item road on a real database: the coupon header and item rows, stock, kit, serial
// and lot movements, their reversal, and what a rollback leaves.
#include "VendaTeste.h"

#include "core/registros/classLote.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::Linhas;
using sql::teste::UmLote;
using sql::teste::VendaTeste;
using S = std::vector<std::string>;

// Expected movement rows list their values in this order, so {"000001", "0000", "2", "2,5",
// "00000001", "01000042"} is product, grade, quantity, price, customer and document. Le answers
// texts, which is why decimals carry a comma. Adding or moving a column here shifts each expected
// row that is compared through this list.
const QStringList kColunasMv = {QStringLiteral("CodProd"),      QStringLiteral("CodGrade"),
                                QStringLiteral("Quantidade"),   QStringLiteral("PrecoVenda"),
                                QStringLiteral("CodigoAgente"), QStringLiteral("Documento")};

// Gives the failure messages a std::string, which gtest can stream, taken from what().
std::string Texto(const std::exception& e)
{
    return e.what();
}

// Stock falls by both sales, 10 - 2 - 1 = 7, while the header stays a single row.
TEST(ItemVenda, PrimeiroItemGravaOCabecalhoEOSegundoSoSuaLinha)
{
    VendaTeste v;
    v.Produto(QStringLiteral("000001"), 2.5, 10);
    v.Item(QStringLiteral("000001"), 2, 2.5);
    v.Item(QStringLiteral("000001"), 1, 2.5);
    v.VendeItem(0);
    // Read between the two sales, so these values can only have come from the first item. Flag "N"
    // is how an open coupon stands here; a header with "S" makes the sale refuse further items.
    EXPECT_EQ(
        v.Le(QStringLiteral("Encerra"),
             {QStringLiteral("Cupom"), QStringLiteral("Pdv"), QStringLiteral("Maquina"), QStringLiteral("Flag"),
              QStringLiteral("Cancelado"), QStringLiteral("CodCliente"), QStringLiteral("CCF"), QStringLiteral("CRO"),
              QStringLiteral("Hora"), QStringLiteral("CodigoOperador"), QStringLiteral("Dt_Movimento")}),
        (Linhas{{"000042", "0001", "001", "N", "N", "00000001", "7", "3", "10:00", "00001", "15/03/2024"}}));
    v.VendeItem(1);
    EXPECT_EQ(v.Conta(QStringLiteral("Encerra")), 1);
    // The item number is the index plus one on three digits, so indexes 0 and 1 become "001" and
    // "002". The totals are 2 x 2.5 = 5 and 1 x 2.5 = 2,5. On an item, Flag "S" goes with a sold
    // line, the opposite of its reading on the header, and cancelling turns it to "N".
    EXPECT_EQ(v.Le(QStringLiteral("VendPdv"),
                   {QStringLiteral("Item"), QStringLiteral("Flag"), QStringLiteral("Quantidade"),
                    QStringLiteral("TotalItem"), QStringLiteral("AliqIcms"), QStringLiteral("TipoAliqZero"),
                    QStringLiteral("CodAliqICMS"), QStringLiteral("BaixouEst")}),
              (Linhas{{"001", "S", "2", "5", "17", "", "T17", "S"}, {"002", "S", "1", "2,5", "17", "", "T17", "S"}}));
    EXPECT_DOUBLE_EQ(v.Estoque(QStringLiteral("000001")), 7);
    // Two sales of one product stay two movement rows, unlike lot rows, which are added up. The
    // document ends in the coupon number 000042.
    EXPECT_EQ(v.Le(QStringLiteral("MvGeral"), kColunasMv),
              (Linhas{{"000001", "0000", "2", "2,5", "00000001", "01000042"},
                      {"000001", "0000", "1", "2,5", "00000001", "01000042"}}));
}

// The repeated write must fail as a whole. Stock ends at 10 - 1 - 1 = 8, so the refused third
// attempt took no unit, and VendPdv still holds the two rows written before it.
TEST(ItemVenda, ItemJaGravadoLancaComOIndiceENadaMuda)
{
    VendaTeste v;
    v.Produto(QStringLiteral("000001"), 1, 10);
    v.Item(QStringLiteral("000001"), 1, 1);
    v.Item(QStringLiteral("000001"), 1, 1);
    v.VendeItem(0);
    v.VendeItem(1);
    // FAIL returns from the test function, so the checks below the catch run only when the
    // exception was thrown. The same shape is used wherever a test expects ErroBancoDados.
    try {
        v.VendeItem(1);
        FAIL() << "the second write of item 002 went through";
    } catch (const ErroBancoDados& e) {
        // The message carries the zero-based index that was passed in, so item "002" is reported
        // as Item 1.
        EXPECT_EQ(e.Texto(), QStringLiteral("Item 1 já existe no banco de dados"));
    }
    EXPECT_EQ(v.Conta(QStringLiteral("VendPdv")), 2);
    EXPECT_DOUBLE_EQ(v.Estoque(QStringLiteral("000001")), 8);
}

TEST(ItemVenda, CupomFinalizadoRecusaOItemENadaGrava)
{
    VendaTeste v;
    v.Produto(QStringLiteral("000001"), 1, 10);
    // The header is seeded under the company, till and coupon number that the sale is going to
    // use; with another key the sale would not meet it and would open a header of its own. Flag
    // "S" marks it as finalised.
    v.banco.Insere(QStringLiteral("Encerra"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                {QStringLiteral("Pdv"), QStringLiteral("0001")},
                                                {QStringLiteral("Cupom"), QStringLiteral("000042")},
                                                {QStringLiteral("Flag"), QStringLiteral("S")}}});
    v.Item(QStringLiteral("000001"), 1, 1);
    try {
        v.VendeItem(0);
        FAIL() << "an item went into a finalised coupon";
    } catch (const ErroBancoDados& e) {
        EXPECT_EQ(e.Texto(), QStringLiteral("Encerra Já Cadastrado e já finalizado"));
    }
    EXPECT_EQ(v.Conta(QStringLiteral("VendPdv")), 0);
    EXPECT_EQ(v.Conta(QStringLiteral("MvGeral")), 0);
}

// Rate, zero-rate kind and stock movement by the item's tax kind and stock product.
TEST(ItemVenda, AliquotaTipoZeroEMovimentoPorItem)
{
    // One row of the table: tipo and codigo are set on the sold item, and prodBaixa is the product
    // whose stock moves in its place, empty for none. The last two members are the rows expected
    // in VendPdv and MvGeral, where an empty list means that no row may exist.
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* codigo;
        const char* prodBaixa;
        Linhas vendpdv;
        Linhas movimento;
    };
    const std::vector<Caso> casos = {
        {"servico", "S", "S05", "", {{"0", ""}}, {}},
        {"substituicao", "F", "F", "", {{"0", "2"}}, {{"000002", "0000", "3", "4", "00000001", "01000042"}}},
        {"isento", "I", "I", "", {{"0", "3"}}, {{"000002", "0000", "3", "4", "00000001", "01000042"}}},
        {"produto_de_baixa",
         "T",
         "T17",
         "000777",
         {{"17", ""}},
         {{"000777", "0000", "3", "4", "00000001", "01000042"}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Built anew for each case, because the checks read whole tables and rows left by an
        // earlier case would break them.
        VendaTeste v;
        v.Produto(QStringLiteral("000777"), 1, 50);
        // The substitute product is given twice, here on the registered product and below on the
        // item object, so that both agree whichever one is consulted.
        v.Produto(QStringLiteral("000002"), 4, 10,
                  {{QStringLiteral("CodProdBaixa"), QString::fromLatin1(caso.prodBaixa)}});
        TProduto& item = v.Item(QStringLiteral("000002"), 3, 4);
        item.SetTipoAliquota(QString::fromLatin1(caso.tipo));
        item.SetCodAliquota(QString::fromLatin1(caso.codigo));
        item.SetCodProdBaixa(QString::fromLatin1(caso.prodBaixa));
        v.VendeItem(0);
        EXPECT_EQ(v.Le(QStringLiteral("VendPdv"), {QStringLiteral("AliqIcms"), QStringLiteral("TipoAliqZero")}),
                  caso.vendpdv);
        EXPECT_EQ(v.Le(QStringLiteral("MvGeral"), kColunasMv), caso.movimento);
    }
}

// Three kits move 3 x 2 = 6 of C1 and 3 x 1 = 3 of C2, which leaves 100 - 6 = 94 of C1. Each
// movement carries the component's own price, 5 or 7, instead of the kit's 30. The kit itself gets
// no movement row and its stock stays at 0.
TEST(ItemVenda, KitMovimentaCadaComponenteSemLotes)
{
    VendaTeste v;
    v.Produto(QStringLiteral("KIT1"), 30, 0);
    v.Produto(QStringLiteral("C1"), 5, 100);
    v.Produto(QStringLiteral("C2"), 7, 100);
    v.banco.Insere(QStringLiteral("KitPadrao"), {{{QStringLiteral("CodKit"), QStringLiteral("KIT1")},
                                                  {QStringLiteral("CodProd"), QStringLiteral("C1")},
                                                  {QStringLiteral("Quantidade"), 2.0}},
                                                 {{QStringLiteral("CodKit"), QStringLiteral("KIT1")},
                                                  {QStringLiteral("CodProd"), QStringLiteral("C2")},
                                                  {QStringLiteral("Quantidade"), 1.0}}});
    TProduto& kit = v.Item(QStringLiteral("KIT1"), 3, 30);
    // The kit is given a lot on purpose: without one, the empty LoteMovBaixa checked below would
    // prove nothing.
    kit.SetLotes(UmLote(QStringLiteral("KIT1"), 3));
    v.VendeItem(0);
    EXPECT_EQ(v.Le(QStringLiteral("MvGeral"), kColunasMv), (Linhas{{"C1", "0000", "6", "5", "00000001", "01000042"},
                                                                   {"C2", "0000", "3", "7", "00000001", "01000042"}}));
    EXPECT_EQ(v.Conta(QStringLiteral("LoteMovBaixa")), 0);
    EXPECT_DOUBLE_EQ(v.Estoque(QStringLiteral("C1")), 94);
    EXPECT_DOUBLE_EQ(v.Estoque(QStringLiteral("KIT1")), 0);
}

// With the operation type set to "N" the sale writes its item but no movement, so stock stays at
// 10 from start to end. The cancellation then has nothing to give back and must still succeed,
// marking the item as cancelled.
TEST(ItemVenda, TipoDeOperacaoSemEstoqueNaoMovimentaECancelamentoPassa)
{
    VendaTeste v;
    v.DefineTipoOperacao(QStringLiteral("N"));
    v.Produto(QStringLiteral("000001"), 1, 10);
    v.Item(QStringLiteral("000001"), 2, 1);
    v.VendeItem(0);
    EXPECT_EQ(v.Conta(QStringLiteral("MvGeral")), 0);
    v.CancelaItem(0);
    EXPECT_EQ(v.Le(QStringLiteral("VendPdv"), {QStringLiteral("Cancelado"), QStringLiteral("Flag")}),
              (Linhas{{"S", "N"}}));
    EXPECT_DOUBLE_EQ(v.Estoque(QStringLiteral("000001")), 10);
}

TEST(ItemVenda, SerieGravadaEEstornadaReativaAsAnteriores)
{
    VendaTeste v;
    v.Produto(QStringLiteral("000001"), 1, 10);
    // An earlier movement of the same serial number, seeded with MOVATUAL "N". Starting from "N"
    // matters, since the "S" read after the cancellation can then only come from the reversal.
    v.banco.Insere(QStringLiteral("ContSer"), {{{QStringLiteral("IdContSer"), 1000},
                                                {QStringLiteral("NUMSERIE"), QStringLiteral("SN1")},
                                                {QStringLiteral("CODPROD"), QStringLiteral("000001")},
                                                {QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                {QStringLiteral("TIPOMOV"), QStringLiteral("01")},
                                                {QStringLiteral("MOVATUAL"), QStringLiteral("N")}}});
    // The sale price of 9 differs from the registered price of 1, so VALOR shows which of the two
    // was written.
    TProduto& item = v.Item(QStringLiteral("000001"), 1, 9);
    item.SetControleSerie(QStringLiteral("S"));
    item.SetSerial(std::make_unique<TSerial>());
    item.GetSerial()->SetNumSerie(QStringLiteral("SN1"));
    v.VendeItem(0);
    const QStringList colunas = {QStringLiteral("TIPOMOV"), QStringLiteral("DOCUMENTO"), QStringLiteral("CODIGOAGENTE"),
                                 QStringLiteral("VALOR"), QStringLiteral("MOVATUAL")};
    // The sale adds its own row as the current one and leaves the earlier row as it was.
    EXPECT_EQ(v.Le(QStringLiteral("ContSer"), colunas),
              (Linhas{{"56", "01000042", "00000001", "9", "S"}, {"01", "", "", "", "N"}}));
    // Cancelling deletes the row that the sale added and makes the earlier movement current again.
    v.CancelaItem(0);
    EXPECT_EQ(v.Le(QStringLiteral("ContSer"), colunas), (Linhas{{"01", "", "", "", "S"}}));
}

// Both items draw on lot L1 in the same coupon, so they share one row holding 2 + 3 = 5.
// Cancelling the first subtracts its 2 and leaves 3; cancelling the second would leave 0, and the
// row is removed instead of being kept empty. The movements and the stock of 10 are restored along
// with it.
TEST(ItemVenda, DoisItensNoMesmoLoteSomamEOCancelamentoSubtraiEDepoisApaga)
{
    VendaTeste v;
    v.Produto(QStringLiteral("000001"), 1, 10);
    v.Item(QStringLiteral("000001"), 2, 1).SetLotes(UmLote(QStringLiteral("000001"), 2));
    v.Item(QStringLiteral("000001"), 3, 1).SetLotes(UmLote(QStringLiteral("000001"), 3));
    v.VendeItem(0);
    v.VendeItem(1);
    const QStringList colunas = {QStringLiteral("CodLote"), QStringLiteral("Documento"), QStringLiteral("CodCliente"),
                                 QStringLiteral("Quantidade")};
    EXPECT_EQ(v.Le(QStringLiteral("LoteMovBaixa"), colunas), (Linhas{{"L1", "01000042", "00000001", "5"}}));
    v.CancelaItem(0);
    EXPECT_EQ(v.Le(QStringLiteral("LoteMovBaixa"), colunas), (Linhas{{"L1", "01000042", "00000001", "3"}}));
    v.CancelaItem(1);
    EXPECT_EQ(v.Conta(QStringLiteral("LoteMovBaixa")), 0);
    EXPECT_EQ(v.Conta(QStringLiteral("MvGeral")), 0);
    EXPECT_DOUBLE_EQ(v.Estoque(QStringLiteral("000001")), 10);
}

// With grouping on, the movements keep the customer they were sold under, even though both the
// header and the closing now name 00000099.
TEST(ItemVenda, AgruparVendasNaoMudaOClienteEBuscaClienteDaClienteAv)
{
    VendaTeste v;
    v.params().ParamEcf.AgruparVendas = QStringLiteral("S");
    v.Produto(QStringLiteral("000001"), 1, 10);
    v.Item(QStringLiteral("000001"), 1, 1);
    v.VendeItem(0);
    // Gives the header a customer other than the one the sale used, so the answer of
    // BuscaClienteCupom shows where it was read: 00000001 under grouping, 00000099 from the
    // header.
    v.banco.con().ExecutaDireto(QStringLiteral("update Encerra set CodCliente = '00000099'"));
    auto cliente = std::make_unique<TCliente>();
    cliente->SetCodCliente(QStringLiteral("00000099"));
    v.impressora().Encerramento()->SetCliente(std::move(cliente));
    v.dm().AtualizaClienteMvGeral();
    v.dm().AtualizaClienteContSer();
    // Under grouping the document ends in 150324, the digits of the movement day 15/03/2024, where
    // an ungrouped sale has the coupon number 000042.
    EXPECT_EQ(v.Le(QStringLiteral("MvGeral"), {QStringLiteral("CodigoAgente"), QStringLiteral("Documento")}),
              (Linhas{{"00000001", "01150324"}}));
    QString codigo;
    v.dm().BuscaClienteCupom(QStringLiteral("000042"), codigo);
    EXPECT_EQ(codigo, QStringLiteral("00000001"));

    // The setting is consulted again on each search, so switching it on the same module is enough
    // to change the answer for the same coupon.
    v.params().ParamEcf.AgruparVendas = QStringLiteral("N");
    v.dm().BuscaClienteCupom(QStringLiteral("000042"), codigo);
    EXPECT_EQ(codigo, QStringLiteral("00000099")) << "without grouping the header's customer counts";
}

// The counterpart of the grouped case: the sale writes the movement under 00000001, and
// AtualizaClienteMvGeral replaces that with the customer held by the closing. The customer
// therefore has to be set before the call.
TEST(ItemVenda, ClienteDaVendaPassaParaOsMovimentosNaFinalizacao)
{
    VendaTeste v;
    v.Produto(QStringLiteral("000001"), 1, 10);
    v.Item(QStringLiteral("000001"), 1, 1);
    v.VendeItem(0);
    auto cliente = std::make_unique<TCliente>();
    cliente->SetCodCliente(QStringLiteral("00000099"));
    v.impressora().Encerramento()->SetCliente(std::move(cliente));
    v.dm().AtualizaClienteMvGeral();
    EXPECT_EQ(v.Le(QStringLiteral("MvGeral"), {QStringLiteral("CodigoAgente")}), (Linhas{{"00000099"}}));
}

TEST(ItemVenda, ModoPostoGravaLitragemDaBombaEOTurno)
{
    VendaTeste v;
    // Both settings come before the first sale. GrupoCombustivel names the product group treated
    // as fuel, which the first item below is put into and the second is not.
    v.params().ParamEcf.UsaPosto = QStringLiteral("S");
    v.params().ParamEcf.GrupoCombustivel = QStringLiteral("010");
    v.banco.Insere(QStringLiteral("Vendend"), {{{QStringLiteral("CodVendedor"), QStringLiteral("0001")},
                                                {QStringLiteral("Nome"), QStringLiteral("FRENTISTA")}}});
    v.banco.Insere(QStringLiteral("turnos"), {{{QStringLiteral("codturno"), QStringLiteral("02")},
                                               {QStringLiteral("descricao"), QStringLiteral("TARDE")}}});
    // The shift whose control code, shift and salesperson the header must take. It covers 06:00 to
    // 14:00 on 15/03/2024, which takes in the sale's time of 10:00 on that day.
    v.banco.Insere(QStringLiteral("mvturno"), {{{QStringLiteral("controle"), QStringLiteral("CTL77")},
                                                {QStringLiteral("codvendedor"), QStringLiteral("0001")},
                                                {QStringLiteral("codturno"), QStringLiteral("02")},
                                                {QStringLiteral("dtmovimento"), QDate(2024, 3, 15)},
                                                {QStringLiteral("hrabertura"), QStringLiteral("06:00:00")},
                                                {QStringLiteral("dttermino"), QDate(2024, 3, 15)},
                                                {QStringLiteral("hrtermino"), QStringLiteral("14:00:00")},
                                                {QStringLiteral("status"), QStringLiteral("N")}}});
    v.Produto(QStringLiteral("GAS"), 5, 1000);
    v.Produto(QStringLiteral("OLEO"), 20, 10);
    TProduto& gasolina = v.Item(QStringLiteral("GAS"), 10, 5);
    gasolina.SetCodGrupo(QStringLiteral("010"));
    gasolina.SetLitragemBomba(10.25);
    gasolina.SetCodBico(QStringLiteral("BICO01"));
    TProduto& oleo = v.Item(QStringLiteral("OLEO"), 2, 20);
    // The value 99 is set on an item outside the fuel group and differs from its quantity of 2, so
    // the check can tell that the quantity was written and the pump reading ignored. Fuel keeps
    // its own reading, 10.25 against a quantity of 10.
    oleo.SetLitragemBomba(99);
    v.VendeItem(0);
    v.VendeItem(1);
    EXPECT_EQ(v.Le(QStringLiteral("VendPdv"), {QStringLiteral("LitragemBomba"), QStringLiteral("Codbico")}),
              (Linhas{{"10,25", "BICO01"}, {"2", ""}}));
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"),
                   {QStringLiteral("Controle"), QStringLiteral("CodTurno"), QStringLiteral("CODVENDEDOR")}),
              (Linhas{{"CTL77", "02", "0001"}}));
}

TEST(ItemVenda, ItensDoCupomDeixamOCanceladoDeFora)
{
    VendaTeste v;
    v.Produto(QStringLiteral("000001"), 2, 10);
    v.Produto(QStringLiteral("000002"), 3, 10);
    v.Item(QStringLiteral("000001"), 2, 2);
    // The discount of 2 is for the whole line of 4 units, 0.50 each, so the price read back is 3 -
    // 2 / 4 = 2.5.
    v.Item(QStringLiteral("000002"), 4, 3).SetVlrDesc(2);
    v.VendeItem(0);
    v.VendeItem(1);
    v.CancelaItem(0);
    const auto itens = v.dm().BuscaItensCupom();
    // Stops the test on a wrong count before GetItem(0) is dereferenced. With the cancelled item
    // left out, index 0 is the coupon's second item, so positions in this list do not match item
    // numbers.
    ASSERT_EQ(itens->NumeroItens(), 1);
    const TProduto& item = *itens->GetItem(0);
    EXPECT_EQ(item.GetCodProd(), QStringLiteral("000002"));
    EXPECT_DOUBLE_EQ(item.GetQuantidade(), 4);
    EXPECT_DOUBLE_EQ(item.GetPrecoBase(), 2.5) << "unit price less the discount per unit";
    EXPECT_EQ(item.GetControleSerie(), QStringLiteral("N"));
}

// The item carries both a lot and a serial number, so that the sale has something to write in each
// of the five tables checked at the end.
TEST(ItemVenda, RollbackDepoisDaBaixaNaoDeixaNada)
{
    VendaTeste v;
    v.Produto(QStringLiteral("000001"), 1, 10);
    TProduto& item = v.Item(QStringLiteral("000001"), 2, 1);
    item.SetLotes(UmLote(QStringLiteral("000001"), 2));
    item.SetControleSerie(QStringLiteral("S"));
    item.SetSerial(std::make_unique<TSerial>());
    item.GetSerial()->SetNumSerie(QStringLiteral("SN9"));
    // The steps of a sale are run one by one here, to stop before the commit. The index must be
    // set first, because GravaItemVenda takes no argument, while BaixaEstoqueItem is told its
    // item. The rollback names the same transaction, 1, that was opened.
    v.env.controle().SetIndiceItem(0);
    v.dm().IniciaTransacao(1);
    v.dm().GravaItemVenda();
    v.dm().BaixaEstoqueItem(0);
    v.dm().DesfazTransacao(1); // the printer refused the item
    for (const char* tabela : {"Encerra", "VendPdv", "MvGeral", "ContSer", "LoteMovBaixa"})
        EXPECT_EQ(v.Conta(QLatin1String(tabela)), 0) << tabela;
    EXPECT_DOUBLE_EQ(v.Estoque(QStringLiteral("000001")), 10);
}

// A failed stock reversal must also leave the item's own row alone: not cancelled, its movement in
// place and the stock still at 10 - 2 = 8. Otherwise an item could read as cancelled with its
// stock never returned.
TEST(ItemVenda, EstornoComFalhaDoProcedimentoLancaEItemContinuaVendido)
{
    VendaTeste v;
    v.Produto(QStringLiteral("000001"), 1, 10);
    // Made before the module's first statement, so its compiled procedure sees it.
    v.banco.con().ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_TESTE 'estoque travado'"));
    // The trigger fires on deletion only, so the sale can insert its movement normally and just
    // the reversal, which deletes it, runs into the exception.
    v.banco.con().ExecutaDireto(
        QStringLiteral("CREATE TRIGGER T_MVGERAL_TRAVA FOR MvGeral BEFORE DELETE AS BEGIN EXCEPTION E_TESTE; END"));
    v.Item(QStringLiteral("000001"), 2, 1);
    v.VendeItem(0);
    try {
        v.CancelaItem(0);
        FAIL() << "a failed reversal was taken for done";
    } catch (const ErroBancoDados& e) {
        // The error has to keep two parts, the module's own prefix and the text raised inside the
        // database, so that the cause is not lost on the way up.
        EXPECT_TRUE(e.Texto().startsWith(QStringLiteral("Erro ao Estornar Estoque:"))) << Texto(e);
        EXPECT_TRUE(e.Texto().contains(QStringLiteral("estoque travado"))) << Texto(e);
    }
    EXPECT_EQ(v.Le(QStringLiteral("VendPdv"), {QStringLiteral("Cancelado"), QStringLiteral("Flag")}),
              (Linhas{{"N", "S"}}));
    EXPECT_EQ(v.Conta(QStringLiteral("MvGeral")), 1);
    EXPECT_DOUBLE_EQ(v.Estoque(QStringLiteral("000001")), 8);
}

} // namespace
