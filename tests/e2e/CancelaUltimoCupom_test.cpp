// A whole sale by keys, then the last coupon cancelled from the functions menu by keys (F12
// on the free sale screen, the menu's "last coupon" button, the confirmation answered yes).
// The database, the printer and the stock must all show the sale undone, the stored grand
// total must still be the printer's, and the till must take the next sale.
#include "CaixaTeclas.h"

#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/forms/PdvFisc.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

const QString kEstoqueItensCancelados = QStringLiteral(
    "select CodProd, Estoque from CompProd where CodProd in ('000002', '000010', '000015') order by CodProd");

} // namespace

TEST(CancelaUltimoCupomPorTeclas, VendaInteiraCanceladaNoBancoNaImpressoraENoEstoque)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    const QStringList estoqueAntes = Colunas(caixa.Consulta(kEstoqueItensCancelados), {"CODPROD", "ESTOQUE"});
    ASSERT_NO_FATAL_FAILURE(caixa.VendeTresItens());
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("150")));
    const simecf::Estado vendido = caixa.Impressora();
    ASSERT_NE(Colunas(caixa.Consulta(kEstoqueItensCancelados), {"CODPROD", "ESTOQUE"}), estoqueAntes);

    ASSERT_TRUE(caixa.CancelaUltimoCupom());
    const simecf::Estado depois = caixa.Impressora();

    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from Encerra")), {"CUPOM", "FLAG", "CANCELADO"}),
              QStringList{"000001 S S"});
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from VendPdv order by Item")), {"ITEM", "CANCELADO"}),
              (QStringList{"001 S", "002 S", "003 S"}));
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from PedidoC where CodPedido = '01000001'")).isEmpty())
        << "the cancelled sale's order (PDV 01, coupon 000001) is gone";
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select COO, Denominacao from DemaisDocumentosEcf")),
                      {"COO", "DENOMINACAO"}),
              QStringList{QString::number(depois.coo) + QStringLiteral(" NC")});
    EXPECT_EQ(Colunas(caixa.Consulta(kEstoqueItensCancelados), {"CODPROD", "ESTOQUE"}), estoqueAntes);

    ASSERT_TRUE(depois.ultimoCupom.has_value());
    EXPECT_EQ(depois.ultimoCupom->coo, vendido.coo);
    EXPECT_TRUE(depois.ultimoCupom->cancelado);
    EXPECT_EQ(depois.coo, vendido.coo + 1) << "the cancellation is a document of its own";
    EXPECT_EQ(depois.Papel().mid(vendido.Papel().size()).filter(QStringLiteral("CANCEL")),
              (QStringList{QStringLiteral("CANCELAMENTO DO CUPOM COO:%1").arg(vendido.coo, 6, 10, QLatin1Char('0')),
                           QStringLiteral("VALOR CANCELADO R$ 137,04")}));
    EXPECT_EQ(depois.grandeTotal, vendido.grandeTotal) << "a cancellation never takes from the grand total";
    EXPECT_EQ(caixa.GTGuardado(), QString::number(depois.grandeTotal).rightJustified(18, u'0'));

    EXPECT_EQ(caixa.Informacao(), QStringLiteral("Caixa Livre!"));
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(caixa.pdv->focusWidget(), static_cast<QWidget*>(caixa.pdv->PrimeiroCampo()));

    // The next sale goes through on the next coupon.
    caixa.pdv->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(caixa.pdv.get(), kEsperaMs));
    caixa.Vende(QStringLiteral("7891000000021"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("10")));
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from Encerra order by Cupom")), {"CUPOM", "CANCELADO"}),
              (QStringList{"000001 S", QStringLiteral("%1 N").arg(depois.coo + 1, 6, 10, QLatin1Char('0'))}));
}
