// The Bematech linked vouchers, management reports and TEF receipt over libBEMAFI32.so and
// the simulated printer: what reaches the paper, the counters, the pauses and the rows.
#include "BematechTeste.h"

#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classCupomVinculado.h"

using teste_bematech::BematechTeste;
using teste_bematech::J;

namespace {

const QString kAbreVinculado = QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado");
// The simulated printer adds this line when the document closes, so it appears once after all the
// copies and not after each of them.
const QString kFimVinculado = QStringLiteral("FIM DO COMPROVANTE VINCULADO");
const QString kFimRelatorio = QStringLiteral("FIM DO RELATORIO GERENCIAL");

// A voucher's own lines: after the 5 header lines the printer prints on opening.
QStringList Corpo(const QStringList& documento)
{
    return documento.mid(5);
}

// A report's own lines: after its 3 header lines.
QStringList CorpoRelatorio(const QStringList& documento)
{
    return documento.mid(3);
}

QStringList Repete(const QStringList& linhas, int vezes)
{
    QStringList r;
    for (int i = 0; i < vezes; ++i)
        r << linhas;
    return r;
}

// The pauses of a voucher in two copies: 200 after each line, the interval between the copies and
// none after the second. Pausas(5, 3000) is five times 200, then 3000, then five times 200.
QList<int> Pausas(int linhas, int intervalo)
{
    QList<int> p(linhas, 200);
    p << intervalo;
    p << QList<int>(linhas, 200);
    return p;
}

// Sets two copies, an interval of 3000 between them and three blank lines after each copy. The
// expected bodies and pauses in the tests below follow from these three values.
class BematechVinculados : public BematechTeste {
protected:
    BematechVinculados()
        : BematechTeste(Ini()
                            .Set(QStringLiteral("TEF"), QStringLiteral("NUMEROVIAS"), 2)
                            .Set(QStringLiteral("TEF"), QStringLiteral("INTERVALO"), 3000)
                            .Set(QStringLiteral("TEF"), QStringLiteral("ESPACOENTRELIN"), 3))
    {
    }
    // A management-report line as the printer gets it.
    static QString Coluna(const QString& linha) { return linha.leftJustified(48, u' '); }
};

// Keeps the family's settings without the voucher ones above, since these tests print plain
// reports.
class BematechRelatorio : public BematechTeste {};

} // namespace

TEST_F(BematechVinculados, CardVouchersPrintEachCopyWithItsBlankLinesAndPauses)
{
    // The payments are in cents and match the two cards below, 30.00 and 20.00.
    CupomFechado({{QStringLiteral("Cartao"), 3000}, {QStringLiteral("Cartao"), 2000}});
    TColCartoes cartoes;
    cartoes.Add(CartaoComLinhas(30.0, {QStringLiteral("VISA 1234"), QStringLiteral("APROVADA")}));
    cartoes.Add(CartaoComLinhas(20.0, {QStringLiteral("MASTER 9876")}));
    const int cdc = Estado().cdc;
    // Drops the pauses recorded so far, so that the comparison below sees only those of the
    // vouchers.
    ctx.pausas.clear();

    ASSERT_TRUE(driver().ImprimeVinculadoCartoes(cartoes));

    EXPECT_EQ(Estado().cdc, cdc + 2);
    // The printer gets a blank line as a single space, not as an empty text.
    const QStringList brancos(3, QStringLiteral(" "));
    QList<QStringList> vouchers;
    for (const simecf::Documento& d : Estado().documentos)
        if (d.tipo == QLatin1String("CDC"))
            vouchers << Corpo(d.linhas);
    ASSERT_EQ(vouchers.size(), 2);
    EXPECT_EQ(J(vouchers[0]),
              J(Repete(QStringList{QStringLiteral("VISA 1234"), QStringLiteral("APROVADA")} + brancos, 2)
                + QStringList{kFimVinculado}));
    EXPECT_EQ(J(vouchers[1]),
              J(Repete(QStringList{QStringLiteral("MASTER 9876")} + brancos, 2) + QStringList{kFimVinculado}));
    // The blank lines pause like the others: 2 + 3 lines for the first card and 1 + 3 for the
    // second.
    EXPECT_EQ(ctx.pausas, Pausas(5, 3000) + Pausas(4, 3000));
    // Argumentos shows the latest call, so this is the second card's voucher, tied to the coupon
    // by its number padded to six digits.
    EXPECT_EQ(
        Argumentos(kAbreVinculado),
        (QJsonArray{"Cartao", "20,00", QStringLiteral("%1").arg(Estado().ultimoCupom->coo, 6, 10, QLatin1Char('0'))}));
    // The driver appends to the caller's list, but once and not for each copy: 2 + 3 gives 5 even
    // though two copies were printed.
    EXPECT_EQ(cartoes.GetCartao(0)->GetLinhasComprovante().size(), 5) << "the blank lines stay in the card's list";
}

TEST_F(BematechVinculados, OnlyTheChequeWithConsultationLinesGetsAVoucher)
{
    CupomFechado({{QStringLiteral("Cheque"), 3000}});
    TColCheques cheques;
    // A cheque without consultation lines is passed over without an error, so the whole call still
    // answers true.
    auto semLinhas = std::make_unique<TCheque>();
    semLinhas->SetValor(10.0);
    cheques.Add(std::move(semLinhas));
    auto comLinhas = std::make_unique<TCheque>();
    comLinhas->SetValor(20.0);
    comLinhas->SetLinhasConsulta({QStringLiteral("CHEQUE CONSULTADO")});
    cheques.Add(std::move(comLinhas));

    ASSERT_TRUE(driver().ImprimeVinculadoCheques(cheques));

    EXPECT_EQ(Quantas(kAbreVinculado), 1);
    EXPECT_EQ(Argumentos(kAbreVinculado).at(1).toString(), QStringLiteral("20,00"));
    EXPECT_EQ(
        J(Corpo(Documento(QStringLiteral("CDC")))),
        J(Repete({QStringLiteral("CHEQUE CONSULTADO"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")},
                 2)
          + QStringList{kFimVinculado}));
}

TEST_F(BematechVinculados, ReceiptVoucherCopiesFollowTheReceiptSetting)
{
    const TDadosRecebimento dados{QStringLiteral("01"), QStringLiteral("Recebimento"), QStringLiteral("01"),
                                  QStringLiteral("Dinheiro")};
    const QStringList recibo{QStringLiteral("RECIBO"), QStringLiteral("PARCELA 1")};
    // This voucher uses four blank lines, whatever the three set in the fixture for the others.
    const QStringList brancos(4, QStringLiteral(" "));
    const struct {
        int vias;
        QStringList corpo;
    } casos[] = {{1, recibo}, {2, Repete(recibo + brancos, 2)}};
    // A single copy has no blank lines after it, while with two copies each of them is followed by
    // its four.
    for (const auto& c : casos) {
        ctx.params().ParamEcf.NumeroViasRecibo = c.vias;
        ASSERT_TRUE(driver().EmiteRecebimento(dados, 10.0)) << c.vias;
        ASSERT_TRUE(driver().ImprimeVinculadoRecebimento(dados, recibo)) << c.vias;
        EXPECT_EQ(J(Corpo(Documento(QStringLiteral("CDC")))), J(c.corpo + QStringList{kFimVinculado}))
            << c.vias << " copies";
        // This voucher belongs to a non-fiscal receipt, so neither an amount nor a coupon number
        // is sent.
        EXPECT_EQ(Argumentos(kAbreVinculado), (QJsonArray{"Dinheiro", "", ""}));
    }
}

TEST_F(BematechVinculados, CollectionVoucherUnderAnUnknownCodeIsRefusedByThePrinter)
{
    CupomFechado({{QStringLiteral("Cartao"), 1500}});
    TColecaoCupom colecao;
    auto conhecido = std::make_unique<TCupomVinculado>();
    conhecido->SetCodFormaPagto(QStringLiteral("03"));
    conhecido->SetValor(10.0);
    // The copies come from the entry itself here, and the body checked below shows them one after
    // the other with no blank lines between.
    conhecido->SetCopias(2);
    conhecido->SetLinhas({QStringLiteral("DAV 12")});
    colecao.Add(std::move(conhecido));
    auto desconhecido = std::make_unique<TCupomVinculado>();
    desconhecido->SetCodFormaPagto(QStringLiteral("99"));
    desconhecido->SetValor(5.0);
    desconhecido->SetCopias(1);
    colecao.Add(std::move(desconhecido));
    EsperaRecusa();

    // The vouchers are printed in order, so the first is already on paper when the second is
    // refused. A false answer therefore does not mean that nothing was printed.
    EXPECT_FALSE(driver().ImprimeComprovantesVinculados(colecao));

    EXPECT_EQ(J(Corpo(Documento(QStringLiteral("CDC")))),
              J({QStringLiteral("DAV 12"), QStringLiteral("DAV 12"), kFimVinculado}));
    EXPECT_EQ(Argumentos(kAbreVinculado).at(0).toString(), QString()) << "no [TOTALIZADORES] name for code 99";
    EXPECT_EQ(Documentos(QStringLiteral("CDC")), 1);
}

// The driver prints; the controller records the report's row (the driver itself writes none,
// or a receipt printed through the controller would have two).
TEST_F(BematechVinculados, TefReceiptIsOneReportWithBothCopiesAndItsRowCommitted)
{
    const QStringList recibo{QStringLiteral("COMPROVANTE TEF"), QStringLiteral("VALOR 10,00")};
    const int grg = Estado().grg;
    ASSERT_TRUE(driver().ImprimeComprovanteTef(recibo));
    // The driver's own call prints a report and leaves the database alone.
    EXPECT_EQ(J(ctx.ambiente.banco().confirmados), "");
    ASSERT_TRUE(ControlePDV()->ImprimeComprovanteTef(recibo));
    EXPECT_EQ(Estado().grg, grg + 2);

    const QStringList copia{Coluna(recibo[0]), Coluna(recibo[1])};
    // The three blank lines stand only between the two copies, and each is padded to the 48
    // columns like the text lines.
    EXPECT_EQ(J(CorpoRelatorio(Documento(QStringLiteral("RG")))),
              J(copia + QStringList(3, Coluna(QString())) + copia + QStringList{kFimRelatorio}));
    EXPECT_EQ(J(ctx.ambiente.banco().confirmados), "documento RG");

    Falha(QStringLiteral("Bematech_FI_RelatorioGerencial"), QStringLiteral("recusa"));
    EsperaRecusa();
    EXPECT_FALSE(ControlePDV()->ImprimeComprovanteTef(recibo));
    EXPECT_EQ(J(ctx.ambiente.banco().confirmados), "documento RG") << "a refused report, no row";
    // The counter rose by two for the two earlier reports, one from the driver and one from the
    // controller; the refused one adds nothing.
    EXPECT_EQ(Estado().grg, grg + 2);
}

TEST_F(BematechRelatorio, LinesCutOrPaddedToTheColumnsAndTwoCopiesTwoReports)
{
    const int grg = Estado().grg;
    // The 60 letters are cut to 48 and the short line is padded with spaces to the same width.
    ASSERT_TRUE(driver().ImprimeRelatorioGerencial({QString(60, u'A'), QStringLiteral("CURTA")}));
    EXPECT_EQ(Estado().grg, grg + 1);
    EXPECT_EQ(J(CorpoRelatorio(Documento(QStringLiteral("RG")))),
              J({QString(48, u'A'), QStringLiteral("CURTA").leftJustified(48, u' '), kFimRelatorio}));

    ASSERT_TRUE(driver().ImprimeRelatorioGerencialDuasVias({QStringLiteral("X")}, 0));
    // One report from the first call and one for each of the two copies make three.
    EXPECT_EQ(Estado().grg, grg + 3);
}

TEST_F(BematechRelatorio, EmptyListOnlyClosesAndAFailedLineLeavesTheReportOpenForThePendingClose)
{
    const qsizetype antes = NumeroChamadas();
    // With no lines the driver never opens a report, so the only call is the close, which the
    // printer refuses because nothing is open.
    EsperaRecusa();
    EXPECT_FALSE(driver().ImprimeRelatorioGerencial({}));
    EXPECT_EQ(J(Sequencia(antes).filter(QStringLiteral("Relatorio"))), "Bematech_FI_FechaRelatorioGerencial");
    // Settles the first refusal's messages, so that the second refusal is checked against its own.
    ctx.mensagens.VerifyAndClear();

    // The 1 lets one call pass before the refusal: UM is printed, DOIS fails and TRES is never
    // sent.
    Falha(QStringLiteral("Bematech_FI_RelatorioGerencial"), QStringLiteral("recusa"), 1);
    EsperaRecusa();
    EXPECT_FALSE(
        driver().ImprimeRelatorioGerencial({QStringLiteral("UM"), QStringLiteral("DOIS"), QStringLiteral("TRES")}));
    EXPECT_EQ(Estado().docAberto, QStringLiteral("RG"));
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_RelatorioGerencial")), 2) << "stopped at the failed line";
    ctx.mensagens.VerifyAndClear();

    // The failed report is still open on the printer, and this call is what closes it. Any refusal
    // along the way has to stay silent, so the messages are switched off meanwhile.
    EXPECT_TRUE(driver().FechaComprovantesPendentes()) << "no message although no voucher was open";
    EXPECT_TRUE(Estado().docAberto.isEmpty());
    EXPECT_EQ(Documento(QStringLiteral("RG")).last(), kFimRelatorio);
    EXPECT_TRUE(driver().ExibeMensagens) << "the switch is restored";
}
