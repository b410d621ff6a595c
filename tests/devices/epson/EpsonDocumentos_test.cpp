// The Epson driver's settings and checks, and its documents outside the coupon, over
// libInterfaceEpson.so and the simulated printer: card vouchers with their copies, the
// receipt and its voucher, the management report and the TEF receipt, cash documents.
#include "EpsonTeste.h"

#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"

using teste_epson::EpsonTeste;
using teste_epson::kAgora;

namespace {

// Each test sets up the printer's state or the settings, runs one driver operation and then checks
// three sides of it: the arguments in the call log, the counters and totals in the state, and the
// text of the printed document. Counters are compared with a value read beforehand, because the
// simulated printer does not start from zero.
class EpsonDocumentos : public EpsonTeste {
protected:
    // The reference is taken before the move and stays valid, since the list then owns the same
    // object. These cards go straight to the voucher printing and not through the sale's closing.
    TCartao& Cartao(double valor, const QStringList& linhas) const
    {
        auto c = std::make_unique<TCartao>();
        c->SetVlrConvenio(valor);
        c->SetLinhasComprovante(linhas);
        TCartao& r = *c;
        cartoes.Add(std::move(c));
        return r;
    }
    // Mutable because Cartao is const like the other helpers and still has to add to it.
    mutable TColCartoes cartoes;
};

} // namespace

TEST_F(EpsonDocumentos, SettingsOfTheFamily)
{
    EXPECT_EQ(driver().CodSubstituicao, QStringLiteral("F"));
    EXPECT_EQ(driver().CodNaoIncidencia, QStringLiteral("N"));
    EXPECT_EQ(driver().CodIsencao, QStringLiteral("I"));
    EXPECT_EQ(driver().NumeroColunas, 55);
    EXPECT_TRUE(driver().GeraSintegraEcf);
    EXPECT_TRUE(driver().SemAutenticacao);
    EXPECT_TRUE(driver().MovimentoPorEcf);
    EXPECT_TRUE(driver().ExibeMensagens);
    EXPECT_TRUE(driver().RelatorioAntesLeituraX);
    EXPECT_FALSE(driver().cooContaProximoDocumento);
    EXPECT_TRUE(driver().VerificaPapel());
    // Goes with SemAutenticacao above: a driver that declares no authentication also answers False
    // when asked for one.
    EXPECT_FALSE(driver().Autentica(10.0));
    // The port was opened while the fixture loaded the driver, and COM1 in the settings arrives as
    // the number 1.
    const QJsonArray porta = Argumentos(QStringLiteral("EPSON_Serial_Abrir_Porta"));
    EXPECT_EQ(porta.at(0).toInt(), 38400);
    EXPECT_EQ(porta.at(1).toInt(), 1);
}

TEST_F(EpsonDocumentos, ClockWithinFifteenMinutes)
{
    // One minute inside the limit on both sides and one minute past it ahead; the offset is kept
    // in seconds, so 14 becomes 840 and 16 becomes 960.
    const struct {
        int minutos;
        bool aceito;
    } casos[] = {{14, true}, {-14, true}, {16, false}};
    for (const auto& c : casos) {
        Altera([&](simecf::Estado& e) { e.relogio.deslocamentoSegundos = c.minutos * 60; });
        // Expected only for the refused row, so an accepted difference is not supposed to bring up
        // the error.
        if (!c.aceito)
            ctx.mensagens.ExpectMatching(QStringLiteral("^Data/Hora da impressora difere"), mtErro);
        EXPECT_EQ(driver().VerificaDataHora(), c.aceito) << c.minutos;
        ctx.mensagens.VerifyAndClear();
    }
}

TEST_F(EpsonDocumentos, QueriesThatFailAnswerSafely)
{
    // Each failure below spoils a single query, so every check needs its own.
    Falha(QStringLiteral("EPSON_Obter_Dados_Jornada"), QStringLiteral("semResposta"));
    EXPECT_TRUE(driver().VerificaReducaoZPendente()) << "a Z the till cannot rule out";
    Falha(QStringLiteral("EPSON_Obter_Estado_Cupom"), QStringLiteral("semResposta"));
    EXPECT_FALSE(driver().ExisteCupomAberto()) << "silent";
    Falha(QStringLiteral("EPSON_Obter_Contadores"), QStringLiteral("semResposta"));
    QString coo;
    driver().RetornaCOO(coo);
    EXPECT_TRUE(coo.isEmpty());
    // The first failure must not be remembered: with the failure used up, the same call now brings
    // the real counter.
    driver().RetornaCOO(coo);
    EXPECT_EQ(coo.toInt(), Estado().coo) << "a failed read is asked again";
    Falha(QStringLiteral("EPSON_Obter_GT"), QStringLiteral("semResposta"));
    QString gt;
    driver().RetornaGrandeTotal(gt);
    // A grand total that cannot be read comes back as zeros at full width, unlike the COO above,
    // which stays empty.
    EXPECT_EQ(gt, QStringLiteral("000000000000000000"));
}

TEST_F(EpsonDocumentos, CardVouchersWithCopiesAndAPause)
{
    ctx.params().Tef.NUMEROVIAS = 2;
    ctx.params().Tef.INTERVALO = 500;
    // The printer needs a closed coupon paid by card for the vouchers to refer to, so its two
    // payments match the cards added below, 1000 and 1500 cents.
    CupomFechado({{QStringLiteral("Cartao"), 1000}, {QStringLiteral("Cartao"), 1500}});
    const int cdc = Estado().cdc;
    Cartao(10.0, {QStringLiteral("VISA CREDITO"), QStringLiteral("VALOR 10,00")});
    Cartao(15.0, {QStringLiteral("MASTER DEBITO")});
    ASSERT_TRUE(driver().ImprimeVinculadoCartoes(cartoes));
    EXPECT_EQ(Estado().cdc, cdc + 2) << "a CCD per card";
    EXPECT_EQ(Chamadas(QStringLiteral("EPSON_NaoFiscal_Abrir_CCD")),
              (QStringList{QStringLiteral("03|1000|2|1"), QStringLiteral("03|1500|2|1")}));
    EXPECT_EQ(Ocorrencias(QStringLiteral("VISA CREDITO")), 2);
    EXPECT_EQ(Ocorrencias(QStringLiteral("MASTER DEBITO")), 2);
    // Two cards with two copies each give four copies but only two pauses: none after a card's
    // last copy. The pauses are recorded and not waited for.
    EXPECT_EQ(ctx.pausas, (QList<int>{500, 500})) << "one pause per card, between its copies";
}

TEST_F(EpsonDocumentos, ReceiptAloneIsClosedBeforeTheCoupon)
{
    // Only prepares the totalizer and the payment form; EmiteRecebimento is what sends the
    // receipt.
    driver().PreparaRecebimento(QStringLiteral("01"), QStringLiteral("Recebimento"), QStringLiteral("01"),
                                QStringLiteral("Dinheiro"));
    ASSERT_TRUE(driver().EmiteRecebimento(driver().recebimento, 12.34));
    EXPECT_EQ(Chamadas(QStringLiteral("EPSON_NaoFiscal_Pagamento")),
              QStringList{QStringLiteral("01|1234|2|Dinheiro|0")});
    EXPECT_EQ(Estado().docAberto, QStringLiteral("CNF")) << "left open for its voucher";
    Item(QStringLiteral("1"), 1, 1.0);
    // No voucher was printed, so the receipt is still open when the sale begins. The driver has to
    // close it first, or the coupon could not open.
    ASSERT_TRUE(Vende()) << "the receipt is closed first, the coupon opens";
    EXPECT_TRUE(Estado().docAberto.isEmpty());
    // The receipt's 12.34 lands in the first non-fiscal totalizer, the one prepared as 01.
    EXPECT_EQ(Estado().dia.naoFiscais.at(0), 1234);
}

// A receipt whose totalizer the printer does not take ("RC": it wants the number) leaves the
// voucher it opened empty, closed, and says so: the till records that document as empty.
TEST_F(EpsonDocumentos, ReceiptRefusedLeavesItsVoucherEmptyAndClosed)
{
    driver().PreparaRecebimento(QStringLiteral("RC"), QStringLiteral("Recebimento"), QStringLiteral("01"),
                                QStringLiteral("Dinheiro"));
    const simecf::Estado antes = Estado();
    // Any text will do: what matters is that the refusal is shown, not how the printer words it.
    ctx.mensagens.ExpectMatching(QStringLiteral("."), mtInformacao);
    EXPECT_FALSE(driver().EmiteRecebimento(driver().recebimento, 60.0));
    const simecf::Estado depois = Estado();
    EXPECT_TRUE(depois.docAberto.isEmpty());
    // The number is used up although no money was registered, and so the payment forms and the
    // totalizers below must be unchanged.
    EXPECT_EQ(depois.coo, antes.coo + 1) << "the voucher came out";
    EXPECT_EQ(depois.dia.formas, antes.dia.formas);
    EXPECT_EQ(depois.dia.naoFiscais, antes.dia.naoFiscais);
    EXPECT_TRUE(driver().documentoSemValor);
}

TEST_F(EpsonDocumentos, ReceiptVoucherContinuesTheReceipt)
{
    ctx.params().ParamEcf.NumeroViasRecibo = 2;
    driver().PreparaRecebimento(QStringLiteral("01"), QStringLiteral("Recebimento"), QStringLiteral("01"),
                                QStringLiteral("Dinheiro"));
    // A rise of just one shows that the voucher's text was added to the receipt still open, and
    // that the two copies did not become documents of their own.
    const int gnf = Estado().gnf;
    ASSERT_TRUE(driver().EmiteRecebimento(driver().recebimento, 12.5));
    ASSERT_TRUE(driver().ImprimeVinculadoRecebimento(driver().recebimento, {QStringLiteral("PARCELA 1/2 R$ 12,50")}));
    EXPECT_EQ(Estado().gnf, gnf + 1) << "one document";
    EXPECT_EQ(Documento(QStringLiteral("CNF")).filter(QStringLiteral("PARCELA 1/2")).size(), 2) << "two copies";
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

TEST_F(EpsonDocumentos, ReportLinesCleanedOnACopyAndTheFlagRestored)
{
    // Sixty characters, five more than the printer's line.
    const QString longa = QStringLiteral("0123456789").repeated(6);
    // With the cleaning on, the tab becomes spaces; with it off, the tab reaches the paper as it
    // is.
    const struct {
        bool limpa;
        QString impressa;
    } casos[] = {{true, QStringLiteral("A      B")}, {false, QStringLiteral("A\tB")}};
    for (const auto& c : casos) {
        ctx.params().ParamEcf.ImpAutRelGerencial = c.limpa;
        // Constant lines, so any cleaning has to work on a copy and leave the caller's list alone.
        const QStringList linhas{QStringLiteral("A\tB"), longa};
        const int grg = Estado().grg;
        ASSERT_TRUE(driver().ImprimeRelatorioGerencial(linhas));
        EXPECT_EQ(Estado().grg, grg + 1);
        const QStringList relatorio = Documento(QStringLiteral("RG"));
        EXPECT_TRUE(relatorio.contains(c.impressa)) << relatorio.join(u'\n').toStdString();
        // The list is searched for an equal line, so this asks for a printed line of exactly the
        // first 55 characters, with no column lost to a margin.
        EXPECT_TRUE(relatorio.contains(longa.left(55))) << "55 columns whole";
        EXPECT_FALSE(ctx.ambiente.controle().GetCupomAberto());
    }
    // The report opens and prints, and only its closing is refused. The answer must be False, and
    // the till's coupon flag must still be put back.
    Falha(QStringLiteral("EPSON_NaoFiscal_Fechar_Relatorio_Gerencial"), QStringLiteral("recusa"));
    ctx.mensagens.ExpectMatching(QStringLiteral("."), mtInformacao);
    EXPECT_FALSE(driver().ImprimeRelatorioGerencial({QStringLiteral("X")}));
    EXPECT_FALSE(ctx.ambiente.controle().GetCupomAberto()) << "the flag as before";
}

TEST_F(EpsonDocumentos, TefReceiptAfterAnXReading)
{
    const int grg = Estado().grg;
    const qsizetype desde = NumeroChamadas();
    ASSERT_TRUE(driver().ImprimeComprovanteTef({QStringLiteral("COMPROVANTE TEF")}));
    const QStringList s = Sequencia(desde);
    // indexOf gives -1 for a call that was never made, which would pass here too; the count of X
    // readings below is what shows that the reading took place.
    EXPECT_LT(s.indexOf(QStringLiteral("EPSON_RelatorioFiscal_LeituraX")),
              s.indexOf(QStringLiteral("EPSON_NaoFiscal_Abrir_Relatorio_Gerencial")));
    EXPECT_EQ(Estado().grg, grg + 1);
    EXPECT_EQ(Documentos(QStringLiteral("LX")), 1);
    EXPECT_EQ(Documento(QStringLiteral("RG")).filter(QStringLiteral("COMPROVANTE TEF")).size(), 1);
}

TEST_F(EpsonDocumentos, CashDocumentsAndTheDayOpening)
{
    // The cash supply and the day's opening use the same printer command, 15000 and 5000 cents, so
    // the supplies add up to 20000. The withdrawal has its own command and total.
    ASSERT_TRUE(driver().Suprimento(150.0));
    ASSERT_TRUE(driver().Sangria(20.0));
    ASSERT_TRUE(driver().AberturaDia(50.0));
    EXPECT_EQ(Chamadas(QStringLiteral("EPSON_NaoFiscal_Fundo_Troco")),
              (QStringList{QStringLiteral("15000|2"), QStringLiteral("5000|2")}));
    EXPECT_EQ(Chamadas(QStringLiteral("EPSON_NaoFiscal_Sangria")), QStringList{QStringLiteral("2000|2")});
    const simecf::Estado e = Estado();
    EXPECT_EQ(e.dia.suprimentos, 20000);
    EXPECT_EQ(e.dia.sangrias, 2000);
    EXPECT_EQ(Documentos(QStringLiteral("LX")), 1) << "the day opens with an X reading";
}

TEST_F(EpsonDocumentos, DrawerSensor)
{
    // The setting that makes the till use a drawer must be on for the sensor checks below.
    ctx.params().LocalConfig.ABRIRGAVETA = QStringLiteral("S");
    EXPECT_FALSE(driver().VerificaGaveta());
    ASSERT_TRUE(driver().AbreGaveta());
    ctx.mensagens.Expect(QStringLiteral("A gaveta já está aberta!"), mtInformacao);
    EXPECT_TRUE(driver().VerificaGaveta());
    ctx.mensagens.VerifyAndClear();
    ctx.params().LocalConfig.GAVETAACOPLADA = QStringLiteral("S");
    // The drawer is still open from above; only the setting changed, and the same reading now
    // means closed.
    EXPECT_FALSE(driver().VerificaGaveta()) << "the coupled sensor reads the other way";
}
