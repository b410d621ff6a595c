/*
 * Lays out an order or a quote as text lines for a 48-column printer, without printing anything.
 * The item lines come first and give the total, which is summed from their rounded values rather
 * than taken from the caller; the payments follow for an invoiced order. The item and total lines
 * are padded so that their parts add up to kLargura.
 */
#include "fiscal/TextoDAV.h"

#include "core/config/FuncoesNumeros.h"
#include "core/registros/classDAV.h"
#include "core/registros/classProduto.h"

namespace {

constexpr int kLargura = 48;
const QString kSeparador(kLargura, QLatin1Char('='));

QString Direita(const QString& texto, int n)
{
    return texto.rightJustified(n, QLatin1Char(' '));
}

// Returns the line and passes its total back through totalItem. Rounding the quantity first
// matters: 0.3334 at 30.00 prints as 0,333 and totals 9.99, where the full quantity would give
// 10.00.
QString LinhaItem(const TProduto& item, double& totalItem)
{
    const QString quantidade = Direita(FormataNumeroBr(item.GetQuantidade(), 3), 7);
    // The total is that of the quantity as printed, so the lines add up to the DAV total.
    totalItem = ArredondaDecimais(2, ArredondaDecimais(3, item.GetQuantidade()) * item.GetPreco());
    const QString unitario = Direita(FormataNumeroBr(item.GetPreco(), 2), 7);
    const QString total = Direita(FormataNumeroBr(totalItem, 2), 7);
    // Three numbers of 7 and three blanks leave 24 columns for the description; a total of 9
    // characters leaves 22. The floor of zero is needed because left() with a negative count
    // returns the whole text.
    const int largura =
        std::max(0, kLargura - 3 - static_cast<int>(quantidade.size() + unitario.size() + total.size()));
    return quantidade + QLatin1Char(' ') + item.GetDescricao().left(largura).leftJustified(largura) + QLatin1Char(' ')
           + unitario + QLatin1Char(' ') + total;
}

QStringList LinhasFaturamento(const TEnceFat& fat)
{
    // UTF-16 literals make an accented letter count as one character, so padding the label to 33
    // plus 15 for the amount gives 48.
    const std::pair<const char16_t*, double> formas[] = {
        {u"CARTÃO :", fat.GetVlrCartao()},     {u"RECEBER :", fat.GetVlrReceber()},
        {u"CHEQUE :", fat.GetVlrCheque()},     {u"CONVÊNIO :", fat.GetVlrConvenio()},
        {u"DINHEIRO :", fat.GetVlrDinheiro()}, {u"FINANCEIRO :", fat.GetVlrFinanceira()},
    };
    QStringList linhas;
    for (const auto& [rotulo, valor] : formas)
        if (valor > 0)
            linhas << QString::fromUtf16(rotulo).leftJustified(33) + Direita(FormataNumeroBr(valor, 2), 15);
    if (!linhas.isEmpty())
        linhas << kSeparador;
    return linhas;
}

} // namespace

QString MascaraCpfCnpj(const QString& documento)
{
    // Only the length decides, after trimming; digits are not checked. "12345678000190" gives
    // 12.345.678/0001-90 and "12345678901" gives 123.456.789-01.
    const QString d = documento.trimmed();
    if (d.size() == 14)
        return d.left(2) + QLatin1Char('.') + d.mid(2, 3) + QLatin1Char('.') + d.mid(5, 3) + QLatin1Char('/')
               + d.mid(8, 4) + QLatin1Char('-') + d.mid(12);
    if (d.size() == 11)
        return d.left(3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-')
               + d.mid(9);
    return QString();
}

QStringList LinhasDAVImpresso(const TDadosDAVImpressao& dav)
{
    QStringList l;
    l << kSeparador
      << QString(10, QLatin1Char(' ')) + (dav.pedido ? QStringLiteral("PEDIDO") : QStringLiteral("ORCAMENTO"))
             + QStringLiteral("  Nº ") + dav.numero.trimmed().rightJustified(10, QLatin1Char('0'))
      << kSeparador << QStringLiteral("CLIENTE : ") + dav.nomeCliente.trimmed().left(39)
      << QStringLiteral("CNPJ/CPF: ") + MascaraCpfCnpj(dav.documento) << QStringLiteral("DATA    : ") + dav.data
      << kSeparador << QStringLiteral(" QUANT. DESCRIÇÃO ITEM           VLR.UNI VLR.TOT");
    double total = 0;
    // A null item list prints the header and a zero total.
    for (int i = 0; dav.itens && i < dav.itens->NumeroItens(); ++i) {
        double totalItem = 0;
        l << LinhaItem(*dav.itens->GetItem(i), totalItem);
        total += totalItem;
    }
    const QString valor = FormataNumeroBr(total, 2);
    // Both forms fill 48 columns, 33 + 15 for an order and 37 + 11 for a quote; the order's split
    // matches that of the payment lines below it.
    l << kSeparador
      << (dav.pedido ? QStringLiteral("VALOR TOTAL DO DAV").leftJustified(33) + Direita(valor, 15)
                     : QStringLiteral("VALOR TOTAL DO DAV").leftJustified(37) + Direita(valor, 11))
      << kSeparador;
    // Both conditions are needed: payment data given with a quote is ignored.
    if (dav.pedido && dav.faturamento)
        l << LinhasFaturamento(*dav.faturamento);
    return l;
}
