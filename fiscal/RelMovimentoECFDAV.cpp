/*
 * Looks up the period's documents, configures the print job and writes each document as an
 * identification, its items and its totals. Every text goes through Imprime with a column, and a
 * line stays open until a call passes True as the last argument, which lets a document's
 * identification share a line with its first item. The columns of items, totals and page header
 * are tied together, so a width changed in one place must be changed in the others.
 */
#include "fiscal/RelMovimentoECFDAV.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classDadosPedido.h"
#include "fiscal/PrintFast.h"

namespace {

constexpr int kColunaItem = 27;
constexpr int kColunaRotulo = 88;
// An item line has 78 characters before its total, and 27 + 78 = 105, so the amounts of the totals
// fall under those of the items.
constexpr int kColunaValor = 105;

QString Campo(const QString& texto, int n)
{
    // Cuts as well as pads, so a long description cannot push the amounts out of their columns.
    return texto.left(n).leftJustified(n);
}

// Amounts are never cut: a wider one only pushes the line to the right.
QString Valor(double valor)
{
    return FormataNumeroBr(valor, 2).rightJustified(10);
}

double EscreveItem(TPrintFast& pf, const TDadoItem& item)
{
    // The discount is taken per unit before multiplying: 3 units at 10.00 less 0.50 print 9.50 and
    // total 28.50.
    const double preco = item.GetPrecoUnitario() - item.GetDesconto();
    const double total = ArredondaDecimais(2, item.GetQuantidade() * preco);
    pf.Imprime({},
               Campo(item.GetReferencia(), 14) + QLatin1Char(' ') + Campo(item.GetDescricao(), 30) + QLatin1Char(' ')
                   + Campo(item.GetUnidade(), 4) + QStringLiteral("   ") + Valor(item.GetQuantidade())
                   + QStringLiteral("   ") + Valor(preco) + QStringLiteral("  ") + Valor(total),
               kColunaItem, true);
    return total;
}

void Totaliza(TPrintFast& pf, const QString& rotulo, double valor)
{
    pf.Imprime({}, rotulo, kColunaRotulo, false);
    pf.Imprime({}, Valor(valor), kColunaValor, true);
}

void EscreveDocumento(TPrintFast& pf, const TDadosPedido& doc)
{
    // Takes columns 0 to 25 (10 + 1 + 3 + 2 + 10) and leaves the line open: the first item follows
    // at column 27, unless the cancelled mark at 26 ends the line.
    pf.Imprime({},
               doc.GetData().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + Campo(doc.GetTipo(), 3)
                   + QStringLiteral("  ") + Campo(doc.GetNumero(), 10),
               0, false);
    if (doc.GetCancelado())
        pf.Imprime({}, QStringLiteral(" CANCELADO"), 26, true);
    double soma = 0;
    const TItensPedido& itens = *doc.GetItens();
    for (int i = 0; i < itens.Count(); ++i)
        soma += EscreveItem(pf, *itens.GetItem(i));
    Totaliza(pf, QStringLiteral("sub-total"), soma);
    // Compared in whole cents, so binary rounding noise in the sum does not print a difference
    // line. Items of 100.00 against a total of 95.00 give -500, printed as 5,00 without the sign.
    const qint64 diferenca = EmCentavos(doc.GetTotal()) - EmCentavos(soma);
    if (diferenca != 0)
        Totaliza(pf, QStringLiteral("descontos"), static_cast<double>(std::abs(diferenca)) / 100.0);
    Totaliza(pf, QStringLiteral("total"), doc.GetTotal());
}

} // namespace

void ConfiguraRelatorioMovimento(TPrintFast& pf)
{
    // The job belongs to the caller and may hold other settings, so these are assigned explicitly,
    // even where they equal the defaults.
    pf.PrinterName = pfEpson9pinos;
    pf.HeaderData.FirstPage = 1;
    pf.QtLines = 60;
    pf.LinesHeader = 0;
    pf.LinesFooter = 0;
    pf.Windows.PrintForWindows = true;
    pf.Windows.Font = QStringLiteral("Courier New");
    pf.Windows.LineSpace = 20;
    pf.Windows.Orientation = poPortrait;
    pf.Preview = true;
    pf.PageHeader = true;
    pf.PageWidth = 116;
    THeaderData& h = pf.HeaderData;
    h.Title1 = QStringLiteral("MOVIMENTO ECF");
    h.Left2.clear();
    h.Left3.clear();
    h.ColHeader1.clear();
    h.ColHeader3.clear();
    // The ",000" at the end is the column, 0, not part of the text; the blanks place each label
    // over its data, with "Produto" at 27 like kColunaItem.
    h.ColHeader2 = QStringLiteral("Data       Tipo Número     Produto                                       UN     "
                                  "Quantidade   Preço Unit  Total Item,000");
}

void EscreveMovimento(TPrintFast& pf, const TColecaoPedidos& documentos)
{
    for (int i = 0; i < documentos.Count(); ++i)
        EscreveDocumento(pf, *documentos.GetItem(i));
}

bool ImprimeMovimento(TPrintFast& pf, bool ecf, bool dav, const QDate& inicio, const QDate& fim)
{
    if (!ecf && !dav) {
        MostraMensagem(QStringLiteral("Selecione ECF, DAV ou ambos."), mtInformacao);
        return false;
    }
    // Searching before the job starts means that an empty period opens no output.
    const std::unique_ptr<TColecaoPedidos> documentos = DmPdvFisc()->BuscaPedidosPeriodo(ecf, dav, inicio, fim);
    if (!documentos || documentos->Count() == 0) {
        MostraMensagem(QStringLiteral("Nenhum registro encontrado!"), mtInformacao);
        return false;
    }
    ConfiguraRelatorioMovimento(pf);
    // IniciaImpressao shows its own message on failure, so nothing is added here. The settings
    // must be in place before it.
    if (!pf.IniciaImpressao())
        return false;
    EscreveMovimento(pf, *documentos);
    pf.NovaPagina();
    pf.FinalizaImpressao();
    return true;
}
