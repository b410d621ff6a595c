// Cash documents on every printer row: a receipt with its voucher, supply, withdrawal and
// day opening, the withdrawal limit at the exact cash and one cent more; a management
// report and a TEF receipt.
#include "Conformidade.h"

#include "core/config/classParamEcf.h"

namespace conformidade {
namespace {

TEST_P(Conformidade, RecebimentoSangriaSuprimentoEAberturaDoDia)
{
    ctx.params().ParamEcf.NumeroViasRecibo = 1;
    const simecf::Estado antes = Estado();
    driver().PreparaRecebimento(QStringLiteral("01"), QStringLiteral("Recebimento"), QStringLiteral("01"),
                                QStringLiteral("Dinheiro"));
    const TDadosRecebimento recebimento = driver().recebimento;
    ASSERT_TRUE(driver().EmiteRecebimento(recebimento, 12.5));
    ASSERT_TRUE(driver().ImprimeVinculadoRecebimento(recebimento, {QStringLiteral("PARCELA 1/2 R$ 12,50")}));
    ASSERT_TRUE(driver().Suprimento(150.0));
    ASSERT_TRUE(driver().Sangria(20.0));
    ASSERT_TRUE(driver().AberturaDia(50.0));

    const simecf::Estado depois = Estado();
    const int voucher = familia().reciboNoComprovante ? 0 : 1; // else a document of the receipt's own
    EXPECT_EQ(depois.gnf, antes.gnf + 3 + voucher + familia().documentosAberturaDia)
        << "the receipt, its voucher, the supply, the withdrawal and the opening's documents";
    EXPECT_EQ(depois.cdc, antes.cdc + voucher);
    EXPECT_EQ(depois.ccf, antes.ccf) << "no fiscal coupon";
    EXPECT_EQ(depois.dia.naoFiscais.at(0), 1250);
    EXPECT_EQ(depois.dia.suprimentos, 15000 + 5000);
    EXPECT_EQ(depois.dia.sangrias, 2000);
    // The receipt's own document is no longer the last non-fiscal one: the paper tells.
    EXPECT_EQ((familia().reciboNoComprovante ? depois.Papel() : Documento(QStringLiteral("CDC")))
                  .filter(QStringLiteral("PARCELA 1/2 R$ 12,50"))
                  .size(),
              1);
    EXPECT_TRUE(depois.docAberto.isEmpty());

    EXPECT_TRUE(driver().ValidaValorSangria(192.50)) << "the day's cash, exactly";
    EXPECT_EQ(driver().ValidaValorSangria(192.51), !familia().limiteSangria) << "one cent more";
}

TEST_P(Conformidade, RelatorioGerencialEComprovanteTef)
{
    const QString longa = QStringLiteral("0123456789").repeated(6);
    const int grg = Estado().grg;
    ASSERT_TRUE(driver().ImprimeRelatorioGerencial({QStringLiteral("FECHAMENTO DO CAIXA"), longa}));
    EXPECT_EQ(Estado().grg, grg + 1);
    const QStringList relatorio = Documento(QStringLiteral("RG"));
    EXPECT_TRUE(relatorio.contains(longa.left(familia().colunas))) << relatorio.join(u'\n').toStdString();
    EXPECT_TRUE(relatorio.filter(longa.left(familia().colunas + 1)).isEmpty()) << "a line is cut at the columns";

    ASSERT_TRUE(driver().ImprimeComprovanteTef({QStringLiteral("COMPROVANTE TEF"), QStringLiteral("VIA DO CLIENTE")}));
    EXPECT_EQ(Estado().grg, grg + 2);
    EXPECT_EQ(Documento(QStringLiteral("RG")).filter(QStringLiteral("COMPROVANTE TEF")).size(), 1);
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

} // namespace
} // namespace conformidade
