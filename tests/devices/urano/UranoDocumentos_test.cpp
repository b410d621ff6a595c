// The Urano documents outside the coupon over libDll1efc3.so and the simulated printer:
// card, cheque and receipt vouchers, the management report and the TEF receipt, cash
// documents, readings and the non-fiscal receipt.
#include "UranoTeste.h"

#include "core/config/classParamEcf.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"

#include <QtCore/QFile>

using teste_urano::kAgora;
using teste_urano::kFechaCupom;
using teste_urano::kPagamento;
using teste_urano::UranoTeste;

namespace {

const QString kEmiteVinculado = QStringLiteral("EmiteVinculado");
const QString kLinhas = QStringLiteral("LinhasLivres");

using UranoDocumentos = UranoTeste;

} // namespace

TEST_F(UranoDocumentos, TwoCardsTwoCopiesEachEndedWithThePauseBetweenCopiesOnly)
{
    CupomFechado({{QStringLiteral("Cartao"), 3000}, {QStringLiteral("Cartao"), 2000}});
    // Two copies of each of two cards give four copies but only two pauses, one between the copies
    // of each card and none between the cards.
    ctx.params().Tef.NUMEROVIAS = 2;
    ctx.params().Tef.INTERVALO = 300;
    ctx.params().Tef.ESPACOENTRELIN = 1;
    const int cdc = Estado().cdc;
    TColCartoes cartoes;
    // The empty second line is there on purpose: it must reach the printer as a single space
    // rather than be skipped.
    cartoes.Add(CartaoComLinhas(30.0, {QStringLiteral("VISA 1234"), QString()}));
    cartoes.Add(CartaoComLinhas(20.0, {QStringLiteral("MASTER 9876")}));
    ASSERT_TRUE(driver().ImprimeVinculadoCartoes(cartoes));
    EXPECT_EQ(Quantas(kEmiteVinculado), 2);
    EXPECT_EQ(Chamadas(kEmiteVinculado).first(), QStringLiteral("000000|01"));
    EXPECT_EQ(Quantas(kFechaCupom), 2) << "each voucher ended";
    EXPECT_EQ(ctx.pausas, (QList<int>{300, 300}));
    EXPECT_EQ(Estado().cdc, cdc + 2);
    EXPECT_TRUE(Estado().docAberto.isEmpty());
    // Each copy has three lines: the text, the empty line sent as a space, and one more blank from
    // ESPACOENTRELIN. Two copies make the six lines compared here.
    EXPECT_EQ(Chamadas(kLinhas).mid(0, 6),
              (QStringList{QStringLiteral("VISA 1234"), QStringLiteral(" "), QStringLiteral(" "),
                           QStringLiteral("VISA 1234"), QStringLiteral(" "), QStringLiteral(" ")}))
        << "the blank line appended in place, copies whole";
    // The blank is added to the card's own list, which grows from two lines to three. It must
    // happen once per card: adding it for each copy would leave four.
    EXPECT_EQ(cartoes.GetItem(0)->GetLinhasComprovante().size(), 3);
    EXPECT_EQ(Documento(QStringLiteral("CDC")).count(QStringLiteral("MASTER 9876")), 2);
}

TEST_F(UranoDocumentos, ChequeVouchersAnswerTrue)
{
    // One payment by cheque is needed for each voucher, since a voucher is tied to a payment of
    // the closed coupon.
    CupomFechado({{QStringLiteral("Cheque"), 1000}, {QStringLiteral("Cheque"), 500}});
    TColCheques cheques;
    for (const char* linha : {"CHEQUE 1", "CHEQUE 2"}) {
        auto c = std::make_unique<TCheque>();
        c->SetLinhasConsulta({QLatin1String(linha)});
        cheques.Add(std::move(c));
    }
    // Each cheque gets its own voucher, so two cheques give two documents.
    EXPECT_TRUE(driver().ImprimeVinculadoCheques(cheques));
    EXPECT_EQ(Documentos(QStringLiteral("CDC")), 2);
}

TEST_F(UranoDocumentos, VoucherThatCannotOpenAnswersFalse)
{
    // No coupon was closed beforehand, so there is no payment to attach a voucher to and the
    // library refuses to open it. The driver must stop there, without sending lines.
    ctx.mensagens.Expect(QStringLiteral("Vinculado não encontrado ou campo do Cheque Inválido."), mtErro);
    TColCartoes cartoes;
    cartoes.Add(CartaoComLinhas(30.0, {QStringLiteral("VISA")}));
    EXPECT_FALSE(driver().ImprimeVinculadoCartoes(cartoes));
    EXPECT_EQ(Quantas(kLinhas), 0);
}

TEST_F(UranoDocumentos, ReceiptVoucherWithNoCopiesIsOpenedAndEnded)
{
    CupomFechado({{QStringLiteral("Cartao"), 1000}});
    // With zero copies the line loop does not run, yet the voucher has already been opened. It
    // must still be ended, or it would stay open and block the next document.
    ctx.params().ParamEcf.NumeroViasRecibo = 0;
    EXPECT_TRUE(driver().ImprimeVinculadoRecebimento({}, {QStringLiteral("RECIBO")}));
    EXPECT_EQ(Sequencia().mid(Sequencia().lastIndexOf(kEmiteVinculado)), (QStringList{kEmiteVinculado, kFechaCupom}));
    EXPECT_EQ(Quantas(kLinhas), 0);
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

TEST_F(UranoDocumentos, ReceivableVoucherEndedAfterItsLinesOrAfterAFailedOne)
{
    // Two payments are made so that both the successful voucher and the failing one have something
    // to attach to.
    CupomFechado({{QStringLiteral("Receber"), 1000}, {QStringLiteral("Receber"), 500}});
    driver().ImprimeVinculadoReceber({QStringLiteral("PARCELA 1"), QStringLiteral("PARCELA 2")});
    EXPECT_EQ(Chamadas(kLinhas), (QStringList{QStringLiteral("PARCELA 1"), QStringLiteral("PARCELA 2")}));
    EXPECT_EQ(Quantas(kFechaCupom), 1);
    Recusa(kLinhas, 99);
    ctx.mensagens.Expect(QStringLiteral("Linha de texto inválida."), mtErro);
    // The method's result is not used here, so the outcome is judged by the calls and by the
    // printer's state.
    driver().ImprimeVinculadoReceber({QStringLiteral("PARCELA 1")});
    // A voucher whose line failed is ended with FinalizaRelatorio, while the good one was ended
    // with FechaCupom. The count covers both vouchers, so the good one did not use
    // FinalizaRelatorio.
    EXPECT_EQ(Quantas(QStringLiteral("FinalizaRelatorio")), 1);
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

TEST_F(UranoDocumentos, ManagementReportAndARefusedLine)
{
    const int grg = Estado().grg;
    ASSERT_TRUE(driver().ImprimeRelatorioGerencial({QStringLiteral("LINHA 1"), QString()}));
    // Relatorio_XZ serves several documents and its argument selects which: 2 opens the management
    // report, and the reading test below sees 1 for the Z reduction.
    EXPECT_EQ(Chamadas(QStringLiteral("Relatorio_XZ")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(Chamadas(kLinhas), (QStringList{QStringLiteral("LINHA 1"), QStringLiteral(" ")}));
    EXPECT_EQ(Estado().grg, grg + 1);

    // One line passes, so A is printed and B is refused. The report must still be closed, or the
    // printer would be left with an open document.
    Recusa(kLinhas, 99, 1);
    ctx.mensagens.Expect(QStringLiteral("Linha de texto inválida."), mtErro);
    EXPECT_FALSE(driver().ImprimeRelatorioGerencial({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(Sequencia().last(), QStringLiteral("FinalizaRelatorio"));
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

TEST_F(UranoDocumentos, TefReceiptPrintedAsAReportOnlyWhenThePrinterChecksOut)
{
    ctx.params().Tef.NUMEROVIAS = 2;
    ASSERT_TRUE(driver().ImprimeComprovanteTef({QStringLiteral("COMPROVANTE TEF")}));
    // Both copies are inside one report, so the text is counted within a single document.
    EXPECT_EQ(Documento(QStringLiteral("RG")).count(QStringLiteral("COMPROVANTE TEF")), 2);
    EXPECT_EQ(Sequencia().count(kFechaCupom), 1) << "a document left open is ended first";

    const qsizetype antes = NumeroChamadas();
    Altera([](simecf::Estado& e) { e.identidade.serie = QStringLiteral("OUTRA"); });
    ctx.mensagens.Expect(QStringLiteral("A Impressora foi trocada ou não está configurada."), mtInformacao);
    EXPECT_FALSE(driver().ImprimeComprovanteTef({QStringLiteral("COMPROVANTE TEF")}));
    // The serial read is the one call made, which shows that the check comes before any command
    // that would end or open a document.
    EXPECT_EQ(Sequencia(antes), QStringList{QStringLiteral("LeRegistrador")}) << "nothing printed";
}

TEST_F(UranoDocumentos, CashDocumentsWithTheirTotalizers)
{
    struct Caso {
        const char* nome;
        std::function<bool(TUrano&)> operacao;
        const char* documento;
        // A pointer to member lets each case say which of the day's totals it moves, so one loop
        // can check withdrawals and supplies alike.
        qint64 simecf::TotaisDia::*total;
        qint64 centavos;
    };
    // The cases share one printer and its totals add up, so their order matters: 1000 + 29 gives
    // 1029, and 15000 + 5000 gives 20000. The amount 0.294 is 29.4 cents and is sent as 29.
    const Caso casos[] = {
        {"withdrawal of 10,00", [](TUrano& d) { return d.Sangria(10.0); }, "SA|Sangria|1000",
         &simecf::TotaisDia::sangrias, 1000},
        {"withdrawal of 0,294", [](TUrano& d) { return d.Sangria(0.294); }, "SA|Sangria|29",
         &simecf::TotaisDia::sangrias, 1029},
        {"supply", [](TUrano& d) { return d.Suprimento(150.0); }, "SU|Suprimento|15000",
         &simecf::TotaisDia::suprimentos, 15000},
        {"day opening", [](TUrano& d) { return d.AberturaDia(50.0); }, "SU|Suprimento|5000",
         &simecf::TotaisDia::suprimentos, 20000},
    };
    driver().operador = QStringLiteral("ANA");
    for (const Caso& c : casos) {
        const simecf::Estado antes = Estado();
        ASSERT_TRUE(c.operacao(driver())) << c.nome;
        const simecf::Estado depois = Estado();
        EXPECT_EQ(Chamadas(QStringLiteral("EmiteNaoVinculado")).last(), QLatin1String(c.documento)) << c.nome;
        // Takes the third field of the expected text, the amount in cents, because the payment
        // must equal the document's value.
        const QString valor = QString::fromLatin1(c.documento).section(u'|', 2);
        EXPECT_EQ(Chamadas(kPagamento).last(), QStringLiteral("01|Dinheiro|") + valor + QStringLiteral("|0")) << c.nome;
        EXPECT_EQ(Chamadas(kFechaCupom).last(), QStringLiteral("ANA")) << c.nome;
        EXPECT_EQ(depois.gnf, antes.gnf + 1) << c.nome;
        // Each cash document takes one number in the non-fiscal counter and one in the general
        // COO.
        EXPECT_EQ(depois.coo, antes.coo + 1) << c.nome;
        EXPECT_EQ(depois.dia.*(c.total), c.centavos) << c.nome;
    }
}

TEST_F(UranoDocumentos, WithdrawalWithoutItsTotalizerIsRefusedByTheLibrary)
{
    QFile ini(ctx.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Removes the entry that links the withdrawal to its totalizer. The driver is already loaded,
    // so this works only because the setting is looked up when Sangria runs.
    const QByteArray texto = ini.readAll().replace("SANGRIA=SA-Sangria", "");
    ini.close();
    // The new text is shorter than the old one, so the file is truncated to keep the old ending
    // from surviving.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(texto);
    ini.close();
    ctx.mensagens.Expect(QStringLiteral("Totalizador não fiscal inválido."), mtErro);
    EXPECT_FALSE(driver().Sangria(10.0));
    // The driver does not stop at the missing entry: it sends empty code and name with the amount
    // and leaves the refusal to the library. No payment may follow a document that did not open.
    EXPECT_EQ(Argumentos(QStringLiteral("EmiteNaoVinculado")),
              (QJsonArray{QString(), QString(), QStringLiteral("1000")}));
    EXPECT_EQ(Quantas(kPagamento), 0);
}

TEST_F(UranoDocumentos, SettlementReceiptKeepsItsPaymentsAsTheyStand)
{
    struct Caso {
        const char* nome;
        double dinheiro, cartao;
        QStringList pagamentos;
    };
    // When payments were entered they are sent as they stand, 20.00 and 30.00. When there are
    // none, the whole 50.00 is sent as cash, since the receipt could not close unpaid.
    const Caso casos[] = {
        {"cash and card", 20.0, 30.0, {QStringLiteral("01| |2000|0"), QStringLiteral("03| |3000|1")}},
        {"nothing but the amount: cash", 0.0, 0.0, {QStringLiteral("01| |5000|0")}},
    };
    for (const Caso& c : casos) {
        // Gives each case a fresh closing, so the cash and card of the first do not carry over
        // into the second.
        driver().IniciaVenda();
        TEncerramento& enc = *driver().Encerramento();
        enc.SetVlrDinheiro(c.dinheiro);
        if (c.cartao > 0)
            enc.GetCartoes()->Add(CartaoComLinhas(c.cartao, {}));
        enc.SetVlrCartao(c.cartao);
        const qsizetype antes = Chamadas(kPagamento).size();
        const simecf::Estado estado = Estado();
        ASSERT_TRUE(driver().EmiteRecebimento(
            {QStringLiteral("01"), QStringLiteral("Recebimento"), QStringLiteral("01"), QStringLiteral("Dinheiro")},
            50.0))
            << c.nome;
        EXPECT_EQ(Chamadas(QStringLiteral("EmiteNaoVinculado")).last(), QStringLiteral("01|Dinheiro|5000")) << c.nome;
        EXPECT_EQ(Chamadas(kPagamento).mid(antes), c.pagamentos) << c.nome;
        const simecf::Estado depois = Estado();
        // The printer's totals run on from case to case, so the receipt is measured as a
        // difference.
        EXPECT_EQ(depois.dia.naoFiscais.at(0) - estado.dia.naoFiscais.at(0), 5000) << c.nome;
        EXPECT_EQ(depois.ultimoCupom->Pago(), 5000) << c.nome << ": no change";
    }
}

TEST_F(UranoDocumentos, ReadingsPrintedOrToTheReplyFile)
{
    const QDate dia = kAgora.date();
    std::unique_ptr<QStringList> impressa = driver().LeituraMemoriaFiscalData(false, dia, dia);
    ASSERT_TRUE(impressa);
    // When the reading goes to paper the list exists but is empty, so a caller can tell success
    // from a failure by the pointer and not by the contents.
    EXPECT_TRUE(impressa->isEmpty());
    // Dates go as day, month and two-digit year, 150324 for 15 March 2024. The last argument, the
    // file name, is null because nothing is written.
    EXPECT_EQ(Argumentos(QStringLiteral("LeituraMF")),
              (QJsonArray{QStringLiteral("0"), QStringLiteral("150324"), QStringLiteral("150324"), QJsonValue()}));
    EXPECT_EQ(Documentos(QStringLiteral("LMF")), 1);

    // The expected lines come from the simulator run on a copy of the state, so working them out
    // leaves the real one untouched. The copy lives until the end of the statement, long enough
    // for the call.
    const QStringList esperadas =
        simecf::ImpressoraSimulada(*std::make_unique<simecf::Estado>(Estado())).LeituraMemoriaFiscal(1, 3, false);
    ctx.mensagens.Expect(QStringLiteral("Arquivo gerado com sucesso."), mtInformacao);
    std::unique_ptr<QStringList> arquivo =
        driver().LeituraMemoriaFiscalReducao(QStringLiteral("1"), QStringLiteral("3"), true);
    ASSERT_TRUE(arquivo);
    EXPECT_EQ(*arquivo, esperadas);
    EXPECT_EQ(Argumentos(QStringLiteral("LeituraMF")).at(0).toString(), QStringLiteral("3"));
    EXPECT_EQ(Argumentos(QStringLiteral("LeituraMF")).at(3).toString(), ctx.pasta.Path(QStringLiteral("RETORNO.TXT")));
    // The library writes its answer to RETORNO.TXT. The driver reads it into the list and then
    // deletes it, so a later reading cannot pick up old contents.
    EXPECT_FALSE(QFile::exists(ctx.pasta.Path(QStringLiteral("RETORNO.TXT"))));
    EXPECT_EQ(Documentos(QStringLiteral("LMF")), 1) << "nothing printed";
}

TEST_F(UranoDocumentos, ReadingsTheDayAndTheClock)
{
    const simecf::Estado antes = Estado();
    // The X is printed but its answer is lost. The driver compares the COO, sees that a document
    // was issued and answers true without printing a second one.
    Falha(QStringLiteral("Relatorio_XZ"), QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().LeituraX()) << "settled by the COO";
    EXPECT_EQ(Documentos(QStringLiteral("LX")), 1);
    EXPECT_TRUE(driver().Autentica(0));
    EXPECT_TRUE(driver().AlternaHorarioVerao());
    EXPECT_EQ(Argumentos(QStringLiteral("ProgramaRelogio")),
              (QJsonArray{QStringLiteral("1"), QStringLiteral("150324"), QStringLiteral("100000")}));
    EXPECT_TRUE(driver().ReducaoZ());
    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.crz, antes.crz + 1);
    // Chamadas does not list a call whose reply was lost, so the Z reduction is the only one here
    // although two reports were printed.
    EXPECT_EQ(Chamadas(QStringLiteral("Relatorio_XZ")), QStringList{QStringLiteral("1")}) << "the X's reply was lost";
    ctx.mensagens.Expect(QStringLiteral("Redução Z já realizada."), mtErro);
    // The printer allows one Z reduction for the day, so the repeated request is refused with the
    // text of its code and the driver passes the failure on.
    EXPECT_FALSE(driver().ReducaoZ());
}
