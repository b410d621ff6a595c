// A whole sale by keys on the real components: the demo operator logs in, sells one item
// by its bar code, one typed with a quantity and one weighed through a scale label, closes
// with F11, pays cash above the total and finishes with F12. The database, the printer's
// paper and counters, the stored grand total and the export file must all tell the same sale.
#include "CaixaTeclas.h"

#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/FindControl.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// Rebuilds the expected file byte for byte. Amounts are written without a separator: the cash of
// 150,00 ends as 15000, the change of 12,96 as 1296, and the weighed item's 1,5 at 49,90 as 150
// and 4990. A change to a price, a quantity or the cash in the sale has to be repeated here.
QByteArray ExportacaoEsperada()
{
    const char* const linhas[] = {
        "0ZUV INFORMATICAARQUIVO DE EXPORTACAO DE VENDAS DO PDV FISCAL (VORPANE)15032024",
        "1N0001000001150324      000000000000000000000000000000000000    000000000                 "
        "                                             000015000000000000000000000                  "
        "                                                                  000000000000001296      "
        "                                            00000000   BE0912SIM00000012345          00000"
        "0",
        "3000100000100100000200000100000000849000000000N000000000P12007891000000021",
        "3000100000100200001000000300000001790000000000N000000000P17007891000000106",
        "3000100000100300001500000150000004990000000000N000000000P170020015",
    };
    QByteArray b;
    // The last line gets its CR LF as well, so a file that stops without the final line break does
    // not match.
    for (const char* l : linhas)
        b += QByteArray(l) + "\r\n";
    return b;
}

} // namespace

// The figures hang together: 8,49 + 3 x 17,90 + 1,5 x 49,90 = 8,49 + 53,70 + 74,85 = 137,04, and
// 150,00 - 137,04 = 12,96.
TEST(VendaPorTeclas, TresItensDinheiroComTrocoNoBancoNoPapelENaExportacao)
{
    CaixaTeclas caixa;
    // A fatal assertion inside a helper returns from that helper alone; the wrapper is what stops
    // the test here when the till does not open.
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    // Taken before the sale, so that the counters, the grand total and the paper are later judged
    // by their difference and not by the printer's starting values.
    const simecf::Estado antes = caixa.Impressora();
    ASSERT_EQ(antes.crz, 0) << "a printer that has made no reduction yet";
    // Reads the file again at each call, so the same lambda serves the check at start-up and the
    // one after the sale.
    const auto log = [&caixa] { return QString::fromLatin1(caixa.pasta.ReadBytes(QStringLiteral("VORPANEECF.LOG"))); };
    EXPECT_FALSE(log().contains(QStringLiteral("Redu"))) << "no Z yet: nothing to record at start-up\n"
                                                         << log().toStdString();
    ASSERT_NO_FATAL_FAILURE(caixa.VendeTresItens());
    // Has to be read before Encerra, while the coupon is still open and the label holds this
    // sale's total.
    EXPECT_EQ(FindControl<QLabel>(caixa.pdv.get(), QStringLiteral("LbTotalVenda"))->text(), QStringLiteral("137,04"));
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("150")));
    const simecf::Estado depois = caixa.Impressora();

    // Colunas yields one string per row with the columns joined by spaces, so comparing whole
    // lists also checks the number of rows. Numbers come without trailing zeros: 150 and not
    // 150,00.
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from Encerra")),
                      {"CUPOM", "FLAG", "CANCELADO", "CODIGOOPERADOR", "VLRDINHEIRO", "VLRTROCO"}),
              QStringList{"000001 S N 00001 150 12,96"});
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from VendPdv order by Item")),
                      {"CUPOM", "ITEM", "CODPROD", "QUANTIDADE", "VLRUNIT", "TOTALITEM", "CANCELADO", "BAIXOUEST"}),
              (QStringList{"000001 001 000002 1 8,49 8,49 N S", "000001 002 000010 3 17,9 53,7 N S",
                           "000001 003 000015 1,5 49,9 74,85 N S"}));
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from PedidoC where CodPedido = '01000001'")),
                      {"TIPOPEDIDO", "FATURADO", "TIPODOCTO", "TOTALPEDIDO"}),
              QStringList{"56 S CF 137,04"})
        << "the order's total is the sale's, not the cash handed over plus the change";
    EXPECT_TRUE(log().contains(QStringLiteral("Abriu o Cupom: 000001"))) << log().toStdString();
    // Ordering by product code gives the coupon's item order here because the three codes rise
    // with the items: 000002, 000010, 000015.
    EXPECT_EQ(
        Colunas(caixa.Consulta(QStringLiteral("select * from PedidoI where CodPedido = '01000001' order by CodProd")),
                {"CODPROD", "QUANTIDADE", "PRECOUNIT", "UNIDADESAIDA"}),
        (QStringList{"000002 1 8,49 UN", "000010 3 17,9 UN", "000015 1,5 49,9 KG"}));
    // Adding back the quantities sold, 1, 3 and 1,5, gives 100 for each product; a fractional
    // weight must leave a fractional stock.
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from CompProd where CodProd in ('000002', '000010', "
                                                    "'000015') order by CodProd")),
                      {"CODPROD", "ESTOQUE"}),
              (QStringList{"000002 99", "000010 97", "000015 98,5"}));

    // The paper keeps what was printed earlier, so the lines already there in the first snapshot
    // are skipped before the coupon is compared, down to its change line.
    EXPECT_EQ(
        LinhasCupom(depois.Papel().mid(antes.Papel().size()), QStringLiteral("TROCO R$ 12,96")),
        (QStringList{"CUPOM FISCAL", "ITEM CODIGO DESCRICAO QTD UN VL UNIT ST VL ITEM", "001 000002 FEIJÃO CARIOCA 1KG",
                     "    1,000 UN X 8,49 02T12,00% 8,49", "002 000010 CAFÉ TORRADO E MOÍDO 500G",
                     "    3,000 UN X 17,90 01T17,00% 53,70", "003 000015 QUEIJO MUÇARELA KG",
                     "    1,500 KG X 49,90 01T17,00% 74,85", "SUBTOTAL R$ 137,04", "TOTAL R$ 137,04",
                     "Dinheiro                                  150,00", "TROCO R$ 12,96"}));
    EXPECT_EQ(depois.coo, antes.coo + 1);
    EXPECT_EQ(depois.ccf, antes.ccf + 1);
    // The grand total is a whole number of cents, so 137,04 adds 13704. The change plays no part
    // in it.
    EXPECT_EQ(depois.grandeTotal, antes.grandeTotal + 13704);
    // The stored copy is text of 18 digits, filled with zeros on the left, and must equal the
    // printer's total after the sale, not the one before it.
    EXPECT_EQ(caixa.GTGuardado(), QString::number(depois.grandeTotal).rightJustified(18, u'0'));

    QFile exportacao(QDir(caixa.PastaExportacao()).filePath(QStringLiteral("0001000001.TXT")));
    // Opened without text mode, so the CR LF pairs reach the comparison unchanged. On failure the
    // folder's entries are printed, which shows a file saved under another name.
    ASSERT_TRUE(exportacao.open(QIODevice::ReadOnly))
        << QDir(caixa.PastaExportacao()).entryList().join(u' ').toStdString();
    EXPECT_EQ(exportacao.readAll(), ExportacaoEsperada());

    // From here on the till must be ready for the next customer: the controller, the item
    // collection and the grid are checked separately because each could keep remains of the sale,
    // and the focus must be back where the next code is typed.
    EXPECT_EQ(caixa.Informacao(), QStringLiteral("Caixa Livre!"));
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0);
    EXPECT_EQ(FindControl<QListView>(caixa.pdv.get(), QStringLiteral("GridVendas"))->model()->rowCount(), 0);
    EXPECT_EQ(caixa.pdv->focusWidget(), static_cast<QWidget*>(caixa.pdv->PrimeiroCampo()));
}
