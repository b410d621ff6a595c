// Digiarte documents outside the coupon over libECF32M.so and the simulated printer: the
// card and cheque vouchers, the management report, the authentication, the withdrawal and
// the fiscal-memory reading to file.
#include "DigiarteTeste.h"

#include "core/config/classParamEcf.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"

using teste_digiarte::DigiarteTeste;

namespace {

// The tests bring the printer to the state a document needs, often a closed coupon with given
// payments in cents, run the driver's operation and read the result back from the document text,
// the counters and the recorded calls. Vouchers and reports must also leave docAberto empty,
// because an open document would stand in the way of the next one. Fixture and helpers come from
// DigiarteTeste; the empty class only gives these tests a suite name.
class DigiarteDocumentos : public DigiarteTeste {};

} // namespace

TEST_F(DigiarteDocumentos, TwoCardsInOneVoucherWithTheirCopies)
{
    CupomFechado({{QStringLiteral("Cartao"), 1200}, {QStringLiteral("Cartao"), 800}});
    ParamsEcf()->Tef.NUMEROVIAS = 2;
    // The interval is recorded, not waited for, and is counted further down: 2 cards with 2 copies
    // each have one gap per card, so 2 pauses. A pause between the cards would make it 3.
    ParamsEcf()->Tef.INTERVALO = 300;
    ParamsEcf()->Tef.ESPACOENTRELIN = 1;
    TColCartoes cartoes;
    for (const QString& texto : {QStringLiteral("CARTAO UM"), QStringLiteral("CARTAO DOIS")}) {
        auto c = std::make_unique<TCartao>();
        c->SetLinhasComprovante({texto});
        cartoes.Add(std::move(c));
    }
    const int cdc = Estado().cdc;
    ASSERT_TRUE(driver().ImprimeVinculadoCartoes(cartoes));
    EXPECT_EQ(Estado().cdc, cdc + 1) << "one voucher";
    const QStringList voucher = Documento(QStringLiteral("CDC"));
    EXPECT_EQ(voucher.filter(QStringLiteral("CARTAO UM")).size(), 2);
    EXPECT_EQ(voucher.filter(QStringLiteral("CARTAO DOIS")).size(), 2);
    EXPECT_EQ(ctx.pausas.count(300), 2) << "between the copies of each card only";
    // One text line plus one spacing line makes 2. The spacing is added to the card's own lines
    // once, not again for the second copy.
    EXPECT_EQ(cartoes.begin()->get()->GetLinhasComprovante().size(), 2) << "the blank line stays on the card";
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

TEST_F(DigiarteDocumentos, ChequesWithoutLinesLeftOut)
{
    struct Caso {
        const char* nome;
        QList<QStringList> linhas;
        int impressas;
    };
    // Each case has two cheques. One without lines adds nothing to the paper, but the voucher is
    // still opened and closed, so the CDC counter rises by one even when both are empty.
    const Caso casos[] = {
        {"one with lines", {{QStringLiteral("CONSULTA OK")}, {}}, 1},
        {"none with lines: an empty voucher", {{}, {}}, 0},
    };
    for (const Caso& c : casos) {
        CupomFechado({{QStringLiteral("Cheque"), 1000}});
        TColCheques cheques;
        for (const QStringList& l : c.linhas) {
            auto ch = std::make_unique<TCheque>();
            ch->SetLinhasConsulta(l);
            cheques.Add(std::move(ch));
        }
        const int cdc = Estado().cdc;
        ASSERT_TRUE(driver().ImprimeVinculadoCheques(cheques)) << c.nome;
        EXPECT_EQ(Estado().cdc, cdc + 1) << c.nome;
        EXPECT_EQ(Documento(QStringLiteral("CDC")).filter(QStringLiteral("CONSULTA OK")).size(), c.impressas) << c.nome;
        EXPECT_TRUE(Estado().docAberto.isEmpty()) << c.nome;
    }
}

TEST_F(DigiarteDocumentos, FailedReportLineClosesWhatIsOpen)
{
    // The skip of 1 lets LINHA 1 print and refuses LINHA 2, so the failure comes with the report
    // already open.
    Recusa(QStringLiteral("ImprimeLinhaNaoFiscal"), 33, 1);
    ctx.mensagens.Expect(QStringLiteral("Detectado falta de papel."), mtErro);
    // Marks the log so that only the calls made by this report are searched for the closing one.
    const qsizetype antes = NumeroChamadas();
    EXPECT_FALSE(driver().ImprimeRelatorioGerencial({QStringLiteral("LINHA 1"), QStringLiteral("LINHA 2")}));
    EXPECT_TRUE(Sequencia(antes).contains(QStringLiteral("CancelaChequeValidacao")));
    EXPECT_TRUE(Estado().docAberto.isEmpty()) << "nothing left open";
    EXPECT_TRUE(Documento(QStringLiteral("RG")).contains(QStringLiteral("LINHA 1")));

    // The refusal fires once, so this report succeeds only if the failed one was really closed.
    ASSERT_TRUE(driver().ImprimeRelatorioGerencial({QStringLiteral("LINHA 3")}));
    EXPECT_TRUE(Documento(QStringLiteral("RG")).contains(QStringLiteral("LINHA 3")));
}

TEST_F(DigiarteDocumentos, AuthenticationPrintsPagoWithNoAmount)
{
    CupomFechado({{QStringLiteral("Dinheiro"), 12550}});
    ASSERT_TRUE(driver().Autentica(125.50));
    // The amount passed to Autentica is left out of the text sent: PAGO and a space, nothing more.
    EXPECT_EQ(Chamadas(QStringLiteral("ImprimeValidacao")), QStringList{QStringLiteral("PAGO |")});
    EXPECT_TRUE(Papel().contains(QStringLiteral("PAGO")));
    EXPECT_FALSE(Papel().contains(QStringLiteral("AUTENTICACAO COO:000001 PAGO 125")));
    driver().EncerraAutenticacao();
    EXPECT_EQ(Quantas(QStringLiteral("CancelaChequeValidacao")), 1);
}

TEST_F(DigiarteDocumentos, WithdrawalAndSupplyOnTheTotalizers)
{
    const simecf::Estado antes = Estado();
    ASSERT_TRUE(driver().Suprimento(50.0));
    ASSERT_TRUE(driver().Sangria(12.34));
    // SU and SA are the parts before the hyphen in the fixture's totalizer settings, and the
    // values go out in cents: 50.00 as 5000, 12.34 as 1234.
    EXPECT_EQ(Chamadas(QStringLiteral("OperRegNaoVinculado")),
              (QStringList{QStringLiteral("SU|000000000005000|@|&|000000000000000|"),
                           QStringLiteral("SA|000000000001234|@|&|000000000000000|")}));
    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.gnf, antes.gnf + 2);
    EXPECT_EQ(depois.dia.sangrias, antes.dia.sangrias + 1234);
    EXPECT_EQ(depois.dia.suprimentos, antes.dia.suprimentos + 5000);
}

TEST_F(DigiarteDocumentos, ReadingToFileIsRefused)
{
    const qsizetype antes = NumeroChamadas();
    ctx.mensagens.Expect(QStringLiteral("Opção não disponível para essa impressora"), mtInformacao);
    const auto lista = driver().LeituraMemoriaFiscalData(true, QDate(2024, 3, 1), QDate(2024, 3, 15));
    // A refused reading still returns a list, empty but not null, so callers can walk it without a
    // check.
    ASSERT_TRUE(lista);
    EXPECT_TRUE(lista->isEmpty());
    EXPECT_EQ(NumeroChamadas(), antes) << "nothing sent";
    const auto impressa = driver().LeituraMemoriaFiscalData(false, QDate(2024, 3, 1), QDate(2024, 3, 15));
    EXPECT_TRUE(impressa->isEmpty());
    // Dates go out as day, month and two-digit year, 1 March 2024 being 010324. The printed
    // reading also returns an empty list, since its text goes to paper.
    EXPECT_EQ(Chamadas(QStringLiteral("LeMemFiscalData")), QStringList{QStringLiteral("010324|150324|0")});
    EXPECT_EQ(Documentos(QStringLiteral("LMF")), 1);
}
