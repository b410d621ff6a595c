// A sale financed through a finance company on every printer row: the finance dialog, the
// program's own item step and F12 on a real till database. The printer is paid what the
// finance company pays of the sale, so the coupon prints no change and the day's cash is
// left alone; the order, the register and the movement report take the coupon's total, and
// the fees and the instalments the customer owes stay in the financing's own row.
#include "ConformidadeBanco.h"

#include "closing/pagamentos/forms/EncFinanceira.h"
#include "core/controle/uVendeItem.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "data/sql/uDmFireBird.h"
#include "fiscal/PrintFast.h"
#include "fiscal/RelMovimentoECFDAV.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

namespace conformidade {
namespace {

class VendaFinanciada : public ConformidadeBanco {
protected:
    // The demo's finance company: plan 0010 of ten instalments at 0,1 with TAC 10,00 and
    // insurance 5,00, no down payment, nothing to receive at the till.
    void Financeira()
    {
        Insere(QStringLiteral("Financeira"), {{{QStringLiteral("CodFinanceira"), QStringLiteral("01")},
                                               {QStringLiteral("Descricao"), QStringLiteral("FINANCEIRA EXEMPLO")},
                                               {QStringLiteral("GeraCxa"), QStringLiteral("N")},
                                               {QStringLiteral("GeraRec"), QStringLiteral("N")},
                                               {QStringLiteral("LimiteAjusteParcela"), 0.5},
                                               {QStringLiteral("DiasCompensacao"), 30}}});
        Insere(QStringLiteral("PlanosFinanc"), {{{QStringLiteral("CodFinanceira"), QStringLiteral("01")},
                                                 {QStringLiteral("Codformapgto"), QStringLiteral("0001")},
                                                 {QStringLiteral("Codplano"), QStringLiteral("0010")},
                                                 {QStringLiteral("Descformapgto"), QStringLiteral("10 VEZES")},
                                                 {QStringLiteral("Numparc"), 10},
                                                 {QStringLiteral("Coeficiente00"), 0.1},
                                                 {QStringLiteral("Tac"), 10.0},
                                                 {QStringLiteral("Segurofinanciamento"), 5.0},
                                                 {QStringLiteral("Ativo"), QStringLiteral("S")},
                                                 {QStringLiteral("Entrada"), QStringLiteral("N")}}});
    }

    // The finance dialog as the operator keys it: company 01, Enter brings its plan, F4.
    // Answers what the dialog gives the closing screen, in cents.
    qint64 Financia(qint64 restante, QString& totalParcelas)
    {
        ModalDriver modal;
        modal.Expect<TFEncFinanceira>([&](TFEncFinanceira* d) {
            auto* codigo = FindControl<QLineEdit>(d, QStringLiteral("CodFinanc"));
            codigo->setFocus();
            TypeText(codigo, QStringLiteral("01"));
            QTest::keyClick(KeyTarget(d), Qt::Key_Return);
            totalParcelas = FindControl<QLineEdit>(d, QStringLiteral("TotalParc"))->text();
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        TFEncFinanceira dialogo;
        const qint64 financiado = dialogo.InformaFinanciamento(restante);
        EXPECT_TRUE(modal.Finish());
        return financiado;
    }

    // The lines of the movement report of the coupons, as its preview shows them.
    QStringList RelatorioMovimento()
    {
        QStringList linhas;
        auto anterior = Dialogos::PreviewPrintFast.Registra([&](TPrintFast& job) { linhas = job.LinhasPreview(); });
        TPrintFast pf;
        EXPECT_TRUE(ImprimeMovimento(pf, true, false, QDate(2000, 1, 1), QDate(2100, 12, 31)));
        Dialogos::PreviewPrintFast.Registra(anterior);
        return linhas;
    }
};

INSTANTIATE_TEST_SUITE_P(Impressoras, VendaFinanciada, ::testing::ValuesIn(Linhas()), NomeLinha);

TEST_P(VendaFinanciada, ImpressoraRecebeOFinanciadoSemTrocoEOsTotaisSaoOsDoCupom)
{
    Financeira();
    Produto(QStringLiteral("000010"), 17.90);
    VendeItemDaFila();
    ASSERT_EQ(ctx.ambiente.controle().GetIndiceItem(), 1);
    const simecf::Estado antes = Estado();

    TelaFalsa tela;
    tela.modelo.valores.totalPagar = 1790;
    QString totalParcelas;
    tela.modelo.valores.financeira = Financia(1790, totalParcelas);
    EXPECT_EQ(totalParcelas, QStringLiteral("32,90")) << "10 x 3,29 on 17,90 + TAC 10,00 + insurance 5,00";
    EXPECT_EQ(tela.modelo.valores.financeira, 1790);
    ASSERT_TRUE(TFinalizaVenda(tela).Executa());

    // The paper: the finance company pays the total, and no change is printed.
    const simecf::Estado depois = Estado();
    ASSERT_TRUE(depois.ultimoCupom.has_value());
    EXPECT_EQ(depois.ultimoCupom->Total(), 1790);
    EXPECT_EQ(depois.ultimoCupom->Pago(), 1790);
    const QStringList papel = Documento(QStringLiteral("CF"));
    const QStringList financeira = papel.filter(QRegularExpression(QStringLiteral("^Financeira +17,90$")));
    EXPECT_EQ(financeira.size(), 1) << papel.join(u'\n').toStdString();
    EXPECT_TRUE(papel.filter(QStringLiteral("TROCO")).isEmpty()) << papel.join(u'\n').toStdString();
    const simecf::ImpressoraSimulada ecf(const_cast<simecf::Estado&>(depois));
    const int dinheiro = ecf.IndiceForma(QStringLiteral("Dinheiro"));
    const int financiado = ecf.IndiceForma(QStringLiteral("Financeira"));
    EXPECT_EQ(depois.dia.formas.value(dinheiro), antes.dia.formas.value(dinheiro)) << "the day's cash";
    EXPECT_EQ(depois.dia.formas.value(financiado) - antes.dia.formas.value(financiado), 1790);

    // The books: the order and the closing row at the coupon's total, the fees in the
    // financing's own row.
    EXPECT_EQ(Le(QStringLiteral("PedidoC"), {QStringLiteral("TotalPedido")}), (TestDatabase::Lidas{{"17,9"}}));
    EXPECT_EQ(Le(QStringLiteral("Encerra"), {QStringLiteral("VlrFinanceira"), QStringLiteral("VlrFinLiq"),
                                             QStringLiteral("VlrDinheiro"), QStringLiteral("VlrTroco")}),
              (TestDatabase::Lidas{{"17,9", "32,9", "0", "0"}}));
    EXPECT_EQ(Le(QStringLiteral("Financiamento"),
                 {QStringLiteral("CodFinanceira"), QStringLiteral("CodPlano"), QStringLiteral("ValorFinanciado"),
                  QStringLiteral("Tac"), QStringLiteral("ValorMensalidade"), QStringLiteral("NumPrestacoes")}),
              (TestDatabase::Lidas{{"01", "0010", "32,9", "10", "3,29", "10"}}));

    // The register of the printer: the coupon's total and its finance payment.
    auto& dm = dynamic_cast<TDmFireBird&>(*DmPdvFisc());
    const QString maquina =
        QString::fromStdString(Le(QStringLiteral("Encerra"), {QStringLiteral("Maquina")}).at(0).at(0));
    const std::unique_ptr<TR04> r04 = dm.MontaR04(maquina, 1, QDate(2000, 1, 1), QDate(2100, 12, 31));
    ASSERT_TRUE(r04 && r04->Count() == 1);
    EXPECT_DOUBLE_EQ(r04->GetItem(0)->TotalLiquido, 17.90);
    EXPECT_DOUBLE_EQ(r04->GetItem(0)->SubTotal, 17.90);
    const std::unique_ptr<TR07> r07 = dm.MontaR07(maquina, 1, QDate(2000, 1, 1), QDate(2100, 12, 31));
    ASSERT_TRUE(r07 && r07->Count() == 1);
    EXPECT_EQ(r07->GetItem(0)->MeioPagamento, QStringLiteral("Financeira"));
    EXPECT_DOUBLE_EQ(r07->GetItem(0)->Valor, 17.90);

    // The movement report: the item, and the total equal to it, with no discount.
    const QStringList relatorio = RelatorioMovimento();
    const auto linha = [&](const QString& rotulo) {
        return relatorio.filter(QRegularExpression(QStringLiteral("^ +%1 +[0-9,]+$").arg(rotulo)));
    };
    for (const char* rotulo : {"sub-total", "total"}) {
        const QStringList achadas = linha(QLatin1String(rotulo));
        ASSERT_EQ(achadas.size(), 1) << rotulo << "\n" << relatorio.join(u'\n').toStdString();
        EXPECT_TRUE(achadas.at(0).endsWith(QStringLiteral(" 17,90"))) << achadas.at(0).toStdString();
    }
    EXPECT_TRUE(linha(QStringLiteral("descontos")).isEmpty()) << relatorio.join(u'\n').toStdString();
}

} // namespace
} // namespace conformidade
