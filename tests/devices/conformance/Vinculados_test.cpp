// Linked vouchers on every printer row after a sale paid by two cards, a cheque and a
// receivable, with two copies, one blank line between them and a pause of 300 ms.
#include "Conformidade.h"

#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classCupomVinculado.h"
#include "core/registros/classEncerramento.h"

namespace conformidade {
namespace {

class ConformidadeVinculados : public Conformidade {
protected:
    ConformidadeVinculados()
        : Conformidade(Ini()
                           .Set(QStringLiteral("TEF"), QStringLiteral("NUMEROVIAS"), 2)
                           .Set(QStringLiteral("TEF"), QStringLiteral("ESPACOENTRELIN"), 1)
                           .Set(QStringLiteral("TEF"), QStringLiteral("INTERVALO"), 300))
    {
    }
};

INSTANTIATE_TEST_SUITE_P(Impressoras, ConformidadeVinculados, ::testing::ValuesIn(Linhas()), NomeLinha);

TEST_P(ConformidadeVinculados, CartoesChequeEReceber)
{
    CupomFechado({{QStringLiteral("Cartao"), 3000},
                  {QStringLiteral("Cartao"), 2000},
                  {QStringLiteral("Cheque"), 1000},
                  {QStringLiteral("Receber"), 1500}});
    const int cdc = Estado().cdc;
    TColCartoes cartoes;
    cartoes.Add(CartaoComLinhas(30.0, {QStringLiteral("VISA 1234"), QStringLiteral("APROVADA")}));
    cartoes.Add(CartaoComLinhas(20.0, {QStringLiteral("MASTER 9876"), QStringLiteral("APROVADA")}));
    ctx.pausas.clear();
    ASSERT_TRUE(driver().ImprimeVinculadoCartoes(cartoes)) << Sequencia().join(u' ').toStdString();
    EXPECT_EQ(Estado().cdc, cdc + (familia().vinculadoPorCartao ? 2 : 1));
    QStringList papel = Estado().Papel();
    EXPECT_EQ(papel.count(QStringLiteral("VISA 1234")), 2) << "two copies";
    EXPECT_EQ(papel.count(QStringLiteral("MASTER 9876")), 2);
    EXPECT_EQ(ctx.pausas.contains(300), !familia().segundaViaDaImpressora) << "the pause between the copies";
    EXPECT_TRUE(Estado().docAberto.isEmpty());

    TColCheques cheques;
    auto cheque = std::make_unique<TCheque>();
    cheque->SetValor(10.0);
    cheque->SetLinhasConsulta({QStringLiteral("CHEQUE CONSULTADO")});
    cheques.Add(std::move(cheque));
    const int antesCheque = Estado().cdc;
    ASSERT_TRUE(driver().ImprimeVinculadoCheques(cheques));
    EXPECT_EQ(Estado().cdc, antesCheque + 1);
    EXPECT_EQ(Estado().Papel().count(QStringLiteral("CHEQUE CONSULTADO")), 2);

    driver().Encerramento()->SetVlrReceber(15.0);
    const int antesReceber = Estado().cdc;
    EXPECT_TRUE(driver().ImprimeVinculadoReceber({QStringLiteral("PARCELA 1 15/04/2024 15,00")}));
    EXPECT_EQ(Estado().cdc, antesReceber + 1);
    papel = Documento(QStringLiteral("CDC"));
    EXPECT_EQ(papel.count(QStringLiteral("PARCELA 1 15/04/2024 15,00")), 1) << "the receivable's voucher, once";
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

// The receivable's voucher answers what the printer said: a refused opening prints nothing,
// a refused close leaves the lines on paper; both answer False after the driver's message.
TEST_P(ConformidadeVinculados, VinculadoDoReceberRecusado)
{
    CupomFechado({{QStringLiteral("Dinheiro"), 1000}, {QStringLiteral("Receber"), 1500}});
    driver().Encerramento()->SetVlrReceber(15.0);
    const QString parcela = QStringLiteral("PARCELA 1 15/04/2024 15,00");
    const int cdc = Estado().cdc;

    // Twice: a family whose protocol sends a refused command once more gets the same answer.
    const auto recusa = [this](const QString& comando) {
        Altera([&](simecf::Estado& e) { e.falhas = {{comando, 0, 2, QStringLiteral("recusa")}}; });
    };
    recusa(familia().aberturaVinculadoReceber);
    EsperaRecusa();
    EXPECT_FALSE(driver().ImprimeVinculadoReceber({parcela}));
    ctx.mensagens.VerifyAndClear();
    EXPECT_EQ(Estado().cdc, cdc);
    EXPECT_EQ(Estado().Papel().count(parcela), 0);

    recusa(familia().fechamentoVinculadoReceber);
    if (familia().avisaFechamentoVinculado)
        EsperaRecusa();
    EXPECT_FALSE(driver().ImprimeVinculadoReceber({parcela}));
    ctx.mensagens.VerifyAndClear();
    EXPECT_EQ(Estado().cdc, cdc + 1);
    EXPECT_EQ(Estado().Papel().count(parcela), 1);
}

// The change given as credit goes on a voucher of the cheque that paid.
TEST_P(ConformidadeVinculados, CreditoDeTroco)
{
    if (!familia().vinculadosDaVenda)
        GTEST_SKIP() << GetParam().impressora.classe << ": its driver leaves this voucher to the base";
    CupomFechado({{QStringLiteral("Cheque"), 1000}, {QStringLiteral("Cartao"), 1500}});
    driver().Encerramento()->SetVlrCheque(10.0);
    // The cash cheque that paid, as the closing records it.
    auto pago = std::make_unique<TCheque>();
    pago->SetValor(10.0);
    pago->SetDtEmissao(QStringLiteral("15/03/2024"));
    pago->SetDtEntrada(QStringLiteral("15/03/2024"));
    driver().Encerramento()->GetCheques()->Add(std::move(pago));
    const int cdc = Estado().cdc;
    driver().ImprimeVinculadoCreditoTroco({QStringLiteral("CREDITO DE TROCO 2,50")});
    EXPECT_EQ(Estado().cdc, cdc + 1);
    EXPECT_GE(Documento(QStringLiteral("CDC")).count(QStringLiteral("CREDITO DE TROCO 2,50")), 1);
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

// A collection of vouchers (one per form, each with its copies) follows the coupon.
TEST_P(ConformidadeVinculados, ColecaoDeComprovantes)
{
    if (!familia().colecaoVinculados)
        GTEST_SKIP() << GetParam().impressora.classe << ": its driver leaves these vouchers to the base";
    CupomFechado({{QStringLiteral("Cheque"), 1000}, {QStringLiteral("Cartao"), 1500}});
    const int cdc = Estado().cdc;
    TColecaoCupom colecao;
    auto comprovante = std::make_unique<TCupomVinculado>();
    comprovante->SetCodFormaPagto(QStringLiteral("03"));
    comprovante->SetValor(15.0);
    comprovante->SetCopias(2);
    comprovante->SetLinhas({QStringLiteral("DAV 12")});
    colecao.Add(std::move(comprovante));
    ASSERT_TRUE(driver().ImprimeComprovantesVinculados(colecao));
    const bool naoFiscal = familia().reciboNoComprovante;
    EXPECT_EQ(Estado().cdc, cdc + (naoFiscal ? 0 : 1));
    EXPECT_EQ(Documento(QLatin1String(naoFiscal ? "CNF" : "CDC")).count(QStringLiteral("DAV 12")), 2) << "both copies";
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

} // namespace
} // namespace conformidade
