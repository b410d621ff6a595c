// The DAV printed as a 48-column management report.
#include "fiscal/TextoDAV.h"

#include "core/registros/classDAV.h"
#include "core/registros/classProduto.h"

#include <gtest/gtest.h>

namespace {

// Builds the product list from description, quantity and price. The caller must keep the returned
// pointer alive while the report data uses it, since that data receives a plain pointer from
// get().
std::unique_ptr<TColProdutos> Itens(std::initializer_list<std::tuple<const char16_t*, double, double>> itens)
{
    auto lista = std::make_unique<TColProdutos>();
    for (const auto& [descricao, quantidade, preco] : itens) {
        auto p = std::make_unique<TProduto>();
        p->SetDescricao(QString::fromUtf16(descricao));
        p->SetQuantidade(quantidade);
        p->SetPreco(preco);
        lista->AdicionaItem(std::move(p));
    }
    return lista;
}

// Compares the whole text at once, then checks the paper width, so that a wrong expectation wider
// than the paper fails too.
void Compara(const QStringList& obtido, const QStringList& esperado)
{
    EXPECT_EQ(obtido.join(QLatin1Char('\n')).toStdString(), esperado.join(QLatin1Char('\n')).toStdString());
    // The customer's name keeps the 39 characters the back office's layout gives it.
    for (const QString& l : obtido) {
        // The label takes 10 columns and the name up to 39, so this line may reach 49 and is left
        // out of the limit.
        if (!l.startsWith(QStringLiteral("CLIENTE : "))) {
            EXPECT_LE(l.size(), 48) << l.toStdString();
        }
    }
}

const QString S = QStringLiteral("================================================");

} // namespace

TEST(TextoDAV, OrcamentoComItensCurtosELongos)
{
    // Three widths are tried. The long description is cut to DESCRIÇÃO MUITO LONGA, the quantity
    // 1234,500 needs one column more than 2,000 does with its padding, and 12345,67 fills the
    // price columns. The total is 21,00 + 12345,00 + 12345,67 = 24711,67, printed without a
    // thousands separator.
    const auto itens =
        Itens({{u"ARROZ", 2, 10.5}, {u"DESCRIÇÃO MUITO LONGA DE UM PRODUTO", 1234.5, 10.0}, {u"CARO", 1, 12345.67}});
    TDadosDAVImpressao dav;
    // The number is filled to ten digits on paper, and the blanks around the customer's name below
    // are dropped.
    dav.numero = QStringLiteral("123");
    dav.nomeCliente = QStringLiteral("  MARIA DA SILVA  ");
    dav.documento = QStringLiteral("1234567890123"); // 13 characters: printed empty
    dav.data = QStringLiteral("14/03/2024");
    // A borrowed pointer: itens has to outlive the call that builds the lines.
    dav.itens = itens.get();
    Compara(LinhasDAVImpresso(dav),
            {S, QStringLiteral("          ORCAMENTO  Nº 0000000123"), S, QStringLiteral("CLIENTE : MARIA DA SILVA"),
             QStringLiteral("CNPJ/CPF: "), QStringLiteral("DATA    : 14/03/2024"), S,
             QStringLiteral(" QUANT. DESCRIÇÃO ITEM           VLR.UNI VLR.TOT"),
             QStringLiteral("  2,000 ARROZ                      10,50   21,00"),
             QStringLiteral("1234,500 DESCRIÇÃO MUITO LONGA    10,00 12345,00"),
             QStringLiteral("  1,000 CARO                   12345,67 12345,67"), S,
             QStringLiteral("VALOR TOTAL DO DAV                      24711,67"), S});
}

TEST(TextoDAV, PedidoFaturadoComPagamentos)
{
    const auto itens = Itens({{u"ARROZ", 1, 25}});
    // Two payments that add up to the 25,00 of the item. The kinds left unset get no line on the
    // paper.
    TEnceFat fat;
    fat.SetVlrCartao(15);
    fat.SetVlrDinheiro(10);
    TDadosDAVImpressao dav;
    // Changes the title from ORCAMENTO to PEDIDO.
    dav.pedido = true;
    dav.numero = QStringLiteral("00000042");
    // Longer than the space on purpose: 39 of the 50 letters are printed.
    dav.nomeCliente = QString(50, QLatin1Char('N'));
    // Fourteen digits take the CNPJ mask; the eleven at the end of this test take the CPF one.
    dav.documento = QStringLiteral("12345678000190");
    dav.data = QStringLiteral("01/02/2024");
    dav.itens = itens.get();
    // Its presence adds the payment section after the total; the quote above leaves it unset and
    // ends at the total.
    dav.faturamento = &fat;
    Compara(LinhasDAVImpresso(dav),
            {S, QStringLiteral("          PEDIDO  Nº 0000000042"), S,
             QStringLiteral("CLIENTE : ") + QString(39, QLatin1Char('N')),
             QStringLiteral("CNPJ/CPF: 12.345.678/0001-90"), QStringLiteral("DATA    : 01/02/2024"), S,
             QStringLiteral(" QUANT. DESCRIÇÃO ITEM           VLR.UNI VLR.TOT"),
             QStringLiteral("  1,000 ARROZ                      25,00   25,00"), S,
             QStringLiteral("VALOR TOTAL DO DAV                         25,00"), S,
             QStringLiteral("CARTÃO :                                   15,00"),
             QStringLiteral("DINHEIRO :                                 10,00"), S});
    // Blanks are removed before the digits are counted, otherwise these 13 characters would match
    // neither mask.
    EXPECT_EQ(MascaraCpfCnpj(QStringLiteral(" 12345678909 ")), QStringLiteral("123.456.789-09"));
}
