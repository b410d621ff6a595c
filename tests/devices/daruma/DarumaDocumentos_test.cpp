// The Daruma driver's documents outside the coupon over libDaruma32.so: linked vouchers,
// management reports, the non-fiscal receipt and the withdrawal limit.
#include "DarumaTeste.h"

#include "core/config/classParamEcf.h"
#include "core/registros/classEncerramento.h"

using teste_daruma::DarumaTeste;

namespace {

class DarumaDocumentos : public DarumaTeste {
protected:
    // Builds numbered lines: Linhas(3) gives LINHA 1, LINHA 2 and LINHA 3. The number lets a test
    // find one particular line on paper.
    static QStringList Linhas(int n, const QString& prefixo = QStringLiteral("LINHA"))
    {
        QStringList l;
        for (int i = 1; i <= n; ++i)
            l << QStringLiteral("%1 %2").arg(prefixo).arg(i);
        return l;
    }
};

} // namespace

TEST_F(DarumaDocumentos, CardVoucherCopiesBlankLinesAndOnePause)
{
    ctx.params().Tef.NUMEROVIAS = 2;
    ctx.params().Tef.ESPACOENTRELIN = 3;
    ctx.params().Tef.INTERVALO = 500;
    CupomFechado({{QStringLiteral("Cartao"), 3000}});
    TColCartoes cartoes;
    auto c = std::make_unique<TCartao>();
    c->SetVlrConvenio(30.0);
    c->SetLinhasComprovante(Linhas(10));
    cartoes.Add(std::move(c));
    const int cdc = Estado().cdc;
    ASSERT_TRUE(driver().ImprimeVinculadoCartoes(cartoes));
    // Both copies go inside one linked document, so the counter moves by one, not two.
    EXPECT_EQ(Estado().cdc, cdc + 1);
    // Each copy is 10 lines plus 3 blank ones, and two copies make 26 calls. The single 500 ms
    // pause means that it falls between copies rather than after each. The latest call holds a
    // blank line, as the spacing follows the text.
    EXPECT_EQ(Quantas(QStringLiteral("Daruma_FI_UsaComprovanteNaoFiscalVinculado")), 26);
    EXPECT_EQ(ctx.pausas, QList<int>{500});
    EXPECT_EQ(Argumentos(QStringLiteral("Daruma_FI_UsaComprovanteNaoFiscalVinculado")).at(0).toString(),
              QString(48, u' '))
        << "blank lines padded to the columns";
    EXPECT_EQ(Documento(QStringLiteral("CDC")).filter(QStringLiteral("LINHA 10")).size(), 2);
}

TEST_F(DarumaDocumentos, OnlyChequesWithLinesGetAVoucher)
{
    CupomFechado({{QStringLiteral("Cheque"), 3000}});
    TColCheques cheques;
    // The two cheques of 15.00 make up the 30.00 paid, but the first has no lines to print. It is
    // skipped without failing the call, and only one voucher is issued.
    for (const QStringList& linhas : {QStringList(), Linhas(2, QStringLiteral("CHEQUE"))}) {
        auto c = std::make_unique<TCheque>();
        c->SetValor(15.0);
        c->SetLinhasConsulta(linhas);
        cheques.Add(std::move(c));
    }
    const int cdc = Estado().cdc;
    ASSERT_TRUE(driver().ImprimeVinculadoCheques(cheques));
    EXPECT_EQ(Estado().cdc, cdc + 1);
    EXPECT_EQ(Documento(QStringLiteral("CDC")).filter(QStringLiteral("CHEQUE 2")).size(), 1);
}

TEST_F(DarumaDocumentos, FailedReportLineStillClosesAndFails)
{
    // One line is accepted and the second is refused. The driver still sends the report's closing,
    // yet answers false, so the next report can open normally.
    Falha(QStringLiteral("Daruma_FI_RelatorioGerencial"), QStringLiteral("recusa"), 1);
    EsperaRecusa();
    EXPECT_FALSE(driver().ImprimeRelatorioGerencial(Linhas(3)));
    EXPECT_EQ(Quantas(QStringLiteral("Daruma_FI_FechaRelatorioGerencial")), 1);
    EXPECT_TRUE(Estado().docAberto.isEmpty()) << "the printer is not left inside the report";
    // This report also shows the width limit: a line of 60 characters reaches the printer cut to
    // 48.
    EXPECT_TRUE(driver().ImprimeRelatorioGerencial({QString(60, u'X')}));
    EXPECT_EQ(Argumentos(QStringLiteral("Daruma_FI_RelatorioGerencial")).at(0).toString(), QString(48, u'X'));
}

TEST_F(DarumaDocumentos, ReceiptAmountRoundedToFourteenDigits)
{
    TDadosRecebimento dados{QStringLiteral("01"), QStringLiteral("RECEBIMENTO"), QStringLiteral("01"),
                            QStringLiteral("Dinheiro")};
    const int gnf = Estado().gnf;
    // 12.345 is 1234.5 cents, which rounds up to 1235 and is padded with zeros to 14 digits.
    // Cutting it off would send 1234.
    ASSERT_TRUE(driver().EmiteRecebimento(dados, 12.345));
    EXPECT_EQ(Argumentos(QStringLiteral("Daruma_FI_RecebimentoNaoFiscal")).at(1).toString(),
              QStringLiteral("00000000001235"));
    EXPECT_GT(Estado().gnf, gnf);
}

// The same question arises twice with different outcomes. The cash supply was registered, so the
// moved counter turns the lost reply into success and nothing is sent again; the withdrawal never
// ran, so the counter stands still and the failure is reported.
TEST_F(DarumaDocumentos, LostCashReplySettledByTheNonFiscalCounter)
{
    Falha(QStringLiteral("Daruma_FI_Suprimento"), QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().Suprimento(50.0));
    EXPECT_EQ(Quantas(QStringLiteral("Daruma_FI_Suprimento")), 1);
    EXPECT_EQ(Estado().dia.suprimentos, 5000);
    Falha(QStringLiteral("Daruma_FI_Sangria"), QStringLiteral("semResposta"));
    ctx.mensagens.Expect(QStringLiteral("Erro de comunicação, a Função nao conseguiu enviar o comando"), mtErro);
    EXPECT_FALSE(driver().Sangria(10.0));
    EXPECT_EQ(Estado().dia.sangrias, 0);
}

// The cash in the drawer is the 50.00 supplied plus 20.00 from the cash sale less 5.00 withdrawn,
// which is 65.00. Both sides of that limit are tried.
TEST_F(DarumaDocumentos, WithdrawalLimitIsTheDrawersCash)
{
    ASSERT_TRUE(driver().Suprimento(50.0));
    CupomFechado({{QStringLiteral("Dinheiro"), 2000}});
    ASSERT_TRUE(driver().Sangria(5.0));
    EXPECT_TRUE(driver().ValidaValorSangria(65.0)) << "equal passes";
    EXPECT_FALSE(driver().ValidaValorSangria(65.01)) << "one cent more fails";
}
