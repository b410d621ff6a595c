// Issued DAVs, orders of a period and the payment-means report on real rows.
#include "MovimentoTeste.h"

#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassDAVEmitidos.h"
#include "core/registros/classDadosPedido.h"

#include <gtest/gtest.h>

using sql::teste::MovimentoTeste;

namespace {

class Davs : public ::testing::Test, public MovimentoTeste {
protected:
    Davs() { params().LocalConfig.PDV = QStringLiteral("01"); }
    // Inserts an order header with a fixed customer and total. An empty numCupom is stored as null
    // and not as an empty text, which is how a test asks for an order with no coupon.
    void Pedido(const QString& tipo, const QString& codigo, const QDate& data, const QString& numCupom = {})
    {
        banco.Insere(QStringLiteral("PedidoC"),
                     {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                       {QStringLiteral("TipoPedido"), tipo},
                       {QStringLiteral("CodPedido"), codigo},
                       {QStringLiteral("CODCLIENTE"), QStringLiteral("C1")},
                       {QStringLiteral("DATAPEDIDO"), data},
                       {QStringLiteral("TOTALPEDIDO"), 30.0},
                       {QStringLiteral("FATURADO"), QStringLiteral("X")},
                       {QStringLiteral("NumCupom"), numCupom.isEmpty() ? QVariant() : numCupom}}});
    }
    void ItemPedido(const QString& tipo, const QString& codigo, const QString& produto)
    {
        banco.Insere(QStringLiteral("PedidoI"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                  {QStringLiteral("TipoPedido"), tipo},
                                                  {QStringLiteral("CodPedido"), codigo},
                                                  {QStringLiteral("CodCliente"), QStringLiteral("C1")},
                                                  {QStringLiteral("CodProd"), produto},
                                                  {QStringLiteral("CodGrade"), QStringLiteral("0000")},
                                                  {QStringLiteral("QUANTIDADE"), 1.0},
                                                  {QStringLiteral("PRECOUNIT"), 15.0}}});
    }
};

TEST_F(Davs, TodosOsTiposNumaListaPorDataECodigo)
{
    // Turns on three import settings; the rows below put one document in each of three tables,
    // OrcCabe, PedidoC and davtxt.
    params().ParamEcf.ImportaOrcamento = params().ParamEcf.ImportaPedido = params().ParamEcf.ImpDocAuxVenda =
        QStringLiteral("S");
    banco.Insere(QStringLiteral("OrcCabe"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                              {QStringLiteral("codorc"), QStringLiteral("00000005")},
                                              {QStringLiteral("dataorcamento"), dia.addDays(1)},
                                              {QStringLiteral("TotalOrcamento"), 12.0}}});
    Pedido(QStringLiteral("55"), QStringLiteral("00000009"), dia);
    // The coupon names the order through CodDav and gives it COO 000042 and CCF 8. Its machine is
    // written 0007 while the printer's row has 007 and 7, so the two have to be matched despite
    // the different zeros in front.
    Cupom(QStringLiteral("000042"), {{QStringLiteral("CodDav"), QStringLiteral("00000009")},
                                     {QStringLiteral("CCF"), 8},
                                     {QStringLiteral("Maquina"), QStringLiteral("0007")}});
    // The serial number is stored encoded, and the list is expected to show it decoded, as BE1.
    banco.Insere(QStringLiteral("PDVFISC"),
                 {{{QStringLiteral("codempresa"), QStringLiteral("01")},
                   {QStringLiteral("maquina"), QStringLiteral("007")},
                   {QStringLiteral("NumeroMaquina"), QStringLiteral("7")},
                   {QStringLiteral("numSerie"), Funcoes()->CodificaIni(QStringLiteral("BE1"), 3)},
                   {QStringLiteral("Marca"), QStringLiteral("MARCA")}}});
    banco.Insere(QStringLiteral("davtxt"), {{{QStringLiteral("codempresa"), QStringLiteral("01")},
                                             {QStringLiteral("coddav"), QStringLiteral("00000001")},
                                             {QStringLiteral("datadav"), dia},
                                             {QStringLiteral("titulodav"), QStringLiteral("Formula Manipulada")},
                                             {QStringLiteral("totaldav"), 7.0}}});
    auto lista = dm.BuscaDavsEmitidos(DiaDigitado(), dia.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
    ASSERT_TRUE(lista);
    std::vector<std::string> lidos;
    for (int i = 0; i < lista->Count(); ++i) {
        const TDAVEmitidos& d = *lista->GetItem(i);
        // Empty fields still leave their separators, so a document with no coupon shows four
        // spaces between the title and the dash: no COO, CCF or serial number.
        lidos.push_back((d.GetCodigo() + QLatin1Char(' ') + d.GetTitulo() + QLatin1Char(' ') + d.GetCOO()
                         + QLatin1Char(' ') + d.GetCCF() + QLatin1Char(' ') + d.GetNumSerie() + QLatin1Char(' ')
                         + (d.GetCancelado() ? QStringLiteral("X") : QStringLiteral("-")))
                            .toStdString());
    }
    // The first two share a day and are ordered by code, 00000009 before 0100000001; the quote,
    // inserted first but dated a day later, comes last. The quote and the davtxt document are
    // shown with 01 before their eight digits, the order with its code as stored.
    EXPECT_EQ(lidos, (std::vector<std::string>{"00000009 PEDIDO 000042 8 BE1 X", "0100000001 Formula Manipulada    -",
                                               "0100000005 ORCAMENTO    -"}));
}

TEST_F(Davs, SoComandaNaoRodaComando)
{
    params().ParamEcf.ImportaComanda = QStringLiteral("S");
    // The result is dropped on purpose: this call takes the statements recorded so far, so the one
    // after the search holds only what the search ran.
    Comandos();
    EXPECT_EQ(dm.BuscaDavsEmitidos(DiaDigitado(), DiaDigitado()), nullptr);
    EXPECT_TRUE(Comandos().isEmpty());
}

TEST_F(Davs, ContaOrcamentosEPedidosComCupom)
{
    Pedido(QStringLiteral("55"), QStringLiteral("00000009"), dia, QStringLiteral("000042"));
    // Has no coupon, so it is left out: order 00000009 and quote 00000005 make the 2.
    Pedido(QStringLiteral("55"), QStringLiteral("00000010"), dia);
    banco.Insere(QStringLiteral("OrcCabe"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                              {QStringLiteral("codorc"), QStringLiteral("00000005")},
                                              {QStringLiteral("dataorcamento"), dia},
                                              {QStringLiteral("NumCupom"), QStringLiteral("000043")}}});
    EXPECT_EQ(dm.ContaDavsPeriodo(DiaDigitado(), DiaDigitado()), 2);
}

TEST_F(Davs, PedidosDoPeriodoAgrupadosComSeusItens)
{
    Produto(QStringLiteral("A"));
    Produto(QStringLiteral("B"));
    Pedido(QStringLiteral("56"), QStringLiteral("01000042"), dia);
    Pedido(QStringLiteral("55"), QStringLiteral("00000009"), dia);
    // The items are inserted with the two orders interleaved, so the grouping cannot rely on rows
    // having been written order by order.
    ItemPedido(QStringLiteral("56"), QStringLiteral("01000042"), QStringLiteral("A"));
    ItemPedido(QStringLiteral("55"), QStringLiteral("00000009"), QStringLiteral("A"));
    ItemPedido(QStringLiteral("56"), QStringLiteral("01000042"), QStringLiteral("B"));
    auto pedidos = dm.BuscaPedidosPeriodo(true, true, dia, dia);
    ASSERT_TRUE(pedidos);
    ASSERT_EQ(pedidos->Count(), 2);
    // An order of type 55 is numbered with 01 before its code, 01 + 00000009. One of type 56 loses
    // the PDV instead: 01000042 becomes 42, filled with zeros to ten digits.
    EXPECT_EQ(pedidos->GetItem(0)->GetNumero(), QStringLiteral("0100000009"));
    EXPECT_EQ(pedidos->GetItem(0)->GetTipo(), QStringLiteral("DAV"));
    EXPECT_EQ(pedidos->GetItem(0)->GetItens()->Count(), 1);
    EXPECT_EQ(pedidos->GetItem(1)->GetNumero(), QStringLiteral("0000000042"));
    EXPECT_EQ(pedidos->GetItem(1)->GetTipo(), QStringLiteral("ECF"));
    EXPECT_EQ(pedidos->GetItem(1)->GetItens()->Count(), 2);
    // With neither kind asked for, the result is null and not an empty list.
    EXPECT_EQ(dm.BuscaPedidosPeriodo(false, false, dia, dia), nullptr);
}

class RelatorioMeios : public Davs {
protected:
    // The result is dereferenced at once, so a period with no coupons must still return a list,
    // the one that holds just the header.
    QStringList Linhas() { return *dm.MontaRelatorioMeiosPagamento(dia, dia.addDays(5)); }
    const QStringList cabecalho{QString(40, QLatin1Char('=')),
                                QStringLiteral("    ACUMULADO POR MEIOS DE PAGAMENTO    "),
                                QString(40, QLatin1Char('='))};
};

TEST_F(RelatorioMeios, SemCuponsSoOCabecalho)
{
    EXPECT_EQ(Linhas(), cabecalho);
}

TEST_F(RelatorioMeios, DinheiroSuprimentoDiasEmOrdemENumerosInteiros)
{
    // A null Cancelado counts as not cancelled: these 100,00 are in the first day's line.
    Cupom(QStringLiteral("000001"),
          {{QStringLiteral("VlrDinheiro"), 100.0}, {QStringLiteral("Cancelado"), QVariant()}});
    Cupom(QStringLiteral("000002"),
          {{QStringLiteral("VlrDinheiro"), 1234.56}, {QStringLiteral("Dt_Movimento"), dia.addDays(1)}});
    // Cancelled, so its 500,00 appear in no line.
    Cupom(QStringLiteral("000003"),
          {{QStringLiteral("VlrDinheiro"), 500.0}, {QStringLiteral("Cancelado"), QStringLiteral("S")}});
    // Another company's coupon on the same day; were it counted, the first line would read 170,00.
    Cupom(QStringLiteral("000004"),
          {{QStringLiteral("VlrDinheiro"), 70.0}, {QStringLiteral("CodEmpresa"), QStringLiteral("02")}});
    // A supply with no printer document to tie it to a till, so the report shows it followed by
    // the line saying that the figure is the whole shop's.
    banco.Insere(QStringLiteral("Sangria"), {{{QStringLiteral("CodSangria"), QStringLiteral("1")},
                                              {QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                              {QStringLiteral("DataSangria"), dia},
                                              {QStringLiteral("Valor"), 50.0},
                                              {QStringLiteral("DC"), QStringLiteral("C")}}});
    // The last column accumulates. Fiscal lines add coupons only, 100,00 + 1.234,56 = 1.334,56,
    // without the first day's supply. A supply line adds the coupons up to its own day to the
    // supplies, 100,00 + 50,00 = 150,00, though it is printed after the later fiscal line.
    const QStringList esperadas = cabecalho
                                  + QStringList{QStringLiteral("             Fiscal    100,00 05/03/26    100,00"),
                                                QStringLiteral("             Fiscal  1.234,56 06/03/26  1.334,56"),
                                                QStringLiteral("         Não Fiscal     50,00 05/03/26    150,00"),
                                                QStringLiteral("         valor da loja, de todos os caixas")};
    EXPECT_EQ(Linhas(), esperadas);
}

// The printer of this till, as the rows of the documents it printed name it.
class ImpressoraDoCaixa : public TZuvImp {
public:
    // The number alone does not identify the till: the test below has another printer with 0001
    // and a different serial, whose supplies must not count as this one's.
    void RetornaNumeroECF(QString& texto) override { texto = QStringLiteral("0001"); }
    void RetornaNumeroSerie(QString& texto) override { texto = QStringLiteral("SERIE1"); }
};

// Puts this till's printer in the fixture's context for the length of a test and takes it out in
// the destructor, which runs while the base classes are still alive.
class SuprimentosDasCaixas : public RelatorioMeios {
protected:
    SuprimentosDasCaixas() { Contexto().InstalaImpressoraFiscal(std::make_unique<ImpressoraDoCaixa>()); }
    ~SuprimentosDasCaixas() override { Contexto().InstalaImpressoraFiscal(nullptr); }

    // A supply of `valor` at `hora` of the day `d` days after the first, and the row of the
    // document each printer (ECF number and serial) printed for it, at that minute's second.
    void Suprimento(int d, const char* hora, double valor, const QList<QPair<const char*, const char*>>& impressoras)
    {
        banco.Insere(QStringLiteral("Sangria"), {{{QStringLiteral("CodSangria"), QString::number(++codigo_)},
                                                  {QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                  {QStringLiteral("DataSangria"), dia.addDays(d)},
                                                  {QStringLiteral("HoraSangria"), QLatin1String(hora)},
                                                  {QStringLiteral("Valor"), valor},
                                                  {QStringLiteral("DC"), QStringLiteral("C")}}});
        // One document per printer; an empty list leaves the supply with no document. The document
        // ends seven seconds into the supply's minute, 10:00:07 against 10:00, so the two can be
        // paired by minute but not by equal text.
        for (const auto& [maquina, serie] : impressoras)
            banco.Insere(QStringLiteral("demaisdocumentosecf"),
                         {{{QStringLiteral("codempresa"), QStringLiteral("01")},
                           {QStringLiteral("maquina"), QLatin1String(maquina)},
                           {QStringLiteral("numserie"), QLatin1String(serie)},
                           {QStringLiteral("COO"), ++codigo_},
                           {QStringLiteral("datamovimento"), dia.addDays(d)},
                           {QStringLiteral("GNF"), codigo_},
                           {QStringLiteral("GRG"), 0},
                           {QStringLiteral("CDC"), 0},
                           {QStringLiteral("Denominacao"), QStringLiteral("CN")},
                           {QStringLiteral("datafinalemissao"), dia.addDays(d)},
                           {QStringLiteral("horafinalemissao"), QLatin1String(hora) + QStringLiteral(":07")}}});
    }

private:
    int codigo_ = 0;
};

// Each day a coupon of 10,00 in cash on this till; the supplies the records give to this till
// are its own, those another printer's document alone covers are not, and a day with a supply
// they cannot give to one till shows the shop's figure and says so.
TEST_F(SuprimentosDasCaixas, CadaCaixaOsSeusOndeOsRegistrosDizem)
{
    const QPair<const char*, const char*> este{"0001", "SERIE1"}, outro{"0002", "SERIE2"},
        mesmaMaquina{"0001", "SERIE9"};
    // Coupons 000001 to 000004, one a day, so the last column has 10,00 more of coupons with each
    // day.
    for (int d = 0; d < 4; ++d)
        Cupom(QStringLiteral("%1").arg(d + 1, 6, 10, QLatin1Char('0')),
              {{QStringLiteral("VlrDinheiro"), 10.0}, {QStringLiteral("Dt_Movimento"), dia.addDays(d)}});
    // Its own and another's, in other minutes.
    Suprimento(0, "10:00", 100.0, {este});
    // This supply and the next were printed elsewhere, so the first day shows 100,00 and not
    // 150,00.
    Suprimento(0, "10:05", 30.0, {outro});
    Suprimento(0, "10:06", 20.0, {mesmaMaquina});
    // Both tills in one minute.
    Suprimento(1, "10:00", 100.0, {este, outro});
    // Two supplies and the documents of two printers fall in the same minute, so neither supply
    // can be given to one till; the day shows 100,00 + 30,00 as the shop's.
    Suprimento(1, "10:00", 30.0, {});
    // Kept with no document's minute.
    Suprimento(2, "09:00", 50.0, {});
    // Only another till's.
    Suprimento(3, "11:00", 30.0, {outro});
    QStringList suprimentos;
    for (const QString& linha : Linhas())
        if (linha.contains(QStringLiteral("Não Fiscal")) || linha.contains(QStringLiteral("valor da loja")))
            suprimentos << linha;
    // The last column carries the earlier coupons and supplies: 10 + 100 = 110, then 110 + 10 +
    // 130 = 250, then 250 + 10 + 50 = 310. The fourth day has no line, because its only supply is
    // another till's.
    EXPECT_EQ(suprimentos, (QStringList{QStringLiteral("         Não Fiscal    100,00 05/03/26    110,00"),
                                        QStringLiteral("         Não Fiscal    130,00 06/03/26    250,00"),
                                        QStringLiteral("         valor da loja, de todos os caixas"),
                                        QStringLiteral("         Não Fiscal     50,00 07/03/26    310,00"),
                                        QStringLiteral("         valor da loja, de todos os caixas")}));
}

} // namespace
