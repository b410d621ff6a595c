// The Sweda linked vouchers, the management report and the TEF receipt over libSWECF.so
// and the simulated printer: the frames sent, the paper, the counters and the pauses.
#include "SwedaTeste.h"

#include "core/config/classParamEcf.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classCupomVinculado.h"
#include "standins/swecf/RespostasSwecf.h"

using teste_sweda::SwedaTeste;

namespace {

// Two copies, a pause of 3000 and one blank line for each copy. The helpers build the frames the
// tests expect, so a whole print can be compared in order with what the library received.
class SwedaVinculados : public SwedaTeste {
protected:
    SwedaVinculados()
        : SwedaTeste(Ini()
                         .Set(QStringLiteral("TEF"), QStringLiteral("NUMEROVIAS"), 2)
                         .Set(QStringLiteral("TEF"), QStringLiteral("INTERVALO"), 3000)
                         .Set(QStringLiteral("TEF"), QStringLiteral("ESPACOENTRELIN"), 1))
    {
    }
    // A line as ".080" sends it.
    static QString Linha(const QString& texto)
    {
        // The last argument also cuts: "VISA" gets 36 blanks after it, an empty text becomes 40
        // blanks, and anything longer loses what passes column 40.
        return Quadro(QStringLiteral(".080") + texto.leftJustified(40, u' ', true));
    }
    static QStringList Linhas(const QStringList& textos)
    {
        QStringList r;
        for (const QString& t : textos)
            r << Linha(t);
        return r;
    }
    // Only the first two characters of the code go into a frame, and they are read from the driver
    // so that the tests do not fix them.
    QString CodigoForma(TFormaPagtoEcf forma) const { return driver().FormaPagto(forma).codigo.left(2); }
};

// Unlike the ST driver, which opens a voucher for each card, this one puts both cards into a
// single voucher, so the counter grows by one.
TEST_F(SwedaVinculados, DoisCartoesNumSoComprovante)
{
    CupomFechado({{QStringLiteral("Cartao"), 3000}, {QStringLiteral("Cartao"), 2000}});
    driver().cacheCOO.clear(); // closed without the driver, which has no COO of it
    TColCartoes cartoes;
    cartoes.Add(CartaoComLinhas(30.0, {QStringLiteral("VISA 1234"), QStringLiteral("APROVADA")}));
    cartoes.Add(CartaoComLinhas(20.0, {QStringLiteral("MASTER 9876")}));
    // Taken after the coupon is closed, so its COO is the one the voucher must refer to.
    const simecf::Estado antes = Estado();
    ctx.pausas.clear();

    ASSERT_TRUE(driver().ImprimeVinculadoCartoes(cartoes));

    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.cdc, antes.cdc + 1);
    // The frame carries the COO in four digits with leading zeros (121 becomes 0121), the two
    // characters of the payment kind and 20 blanks.
    EXPECT_EQ(Enviados(QStringLiteral(".1900")),
              QStringList{Quadro(QStringLiteral(".1900") + QString::number(antes.coo).rightJustified(4, u'0')
                                 + CodigoForma(fpCartao) + QString(20, u' '))});
    const QStringList visa = Linhas({"VISA 1234", "APROVADA", ""});
    const QStringList master = Linhas({"MASTER 9876", ""});
    // All copies of one card come before the next card, and each copy ends with its blank line.
    EXPECT_EQ(Enviados(QStringLiteral(".080")), visa + visa + master + master);
    EXPECT_EQ(Enviados(QStringLiteral(".12")), QStringList{Quadro(QStringLiteral(".12N"))});
    // The whole list is compared: four blocks of lines but two pauses, so a pause does not follow
    // every block.
    EXPECT_EQ(ctx.pausas, (QList<int>{3000, 3000}));
    EXPECT_TRUE(depois.docAberto.isEmpty());
    EXPECT_EQ(cartoes.GetItem(0)->GetLinhasComprovante().size(), 3) << "the blank line stays on the card";
}

TEST_F(SwedaVinculados, SegundaImpressaoDobraOsBrancos)
{
    // Two equal payments, so that each of the two printings has one of its own to be linked to.
    CupomFechado({{QStringLiteral("Cartao"), 3000}, {QStringLiteral("Cartao"), 3000}});
    driver().cacheCOO.clear(); // closed without the driver, which has no COO of it
    TColCartoes cartoes;
    cartoes.Add(CartaoComLinhas(30.0, {QStringLiteral("VISA")}));
    ASSERT_TRUE(driver().ImprimeVinculadoCartoes(cartoes));
    // The log keeps growing, so the first printing's frames are counted and skipped: two copies of
    // a line and a blank make four.
    const qsizetype primeira = Enviados(QStringLiteral(".080")).size();
    ASSERT_TRUE(driver().ImprimeVinculadoCartoes(cartoes));
    // The blank of the first printing stayed on the card and the second adds another, which gives
    // three lines in each copy.
    EXPECT_EQ(Enviados(QStringLiteral(".080")).mid(primeira), Linhas({"VISA", "", "", "VISA", "", ""}));
}

// A cheque without lines is not an error: the voucher is opened and closed empty, and the printing
// still succeeds.
TEST_F(SwedaVinculados, ChequesSemLinhasAbremEFecham)
{
    CupomFechado({{QStringLiteral("Cheque"), 1000}});
    driver().cacheCOO.clear(); // closed without the driver, which has no COO of it
    TColCheques cheques;
    cheques.Add(std::make_unique<TCheque>());
    EXPECT_TRUE(driver().ImprimeVinculadoCheques(cheques));
    EXPECT_EQ(Quantas(QStringLiteral(".1900")), 1);
    EXPECT_EQ(Quantas(QStringLiteral(".080")), 0);
    EXPECT_EQ(Quantas(QStringLiteral(".12")), 1);
}

TEST_F(SwedaVinculados, LinhaRecusadaFechaSemTratarEFalha)
{
    CupomFechado({{QStringLiteral("Cartao"), 3000}});
    driver().cacheCOO.clear(); // closed without the driver, which has no COO of it
    TColCartoes cartoes;
    cartoes.Add(CartaoComLinhas(30.0, {QStringLiteral("VISA"), QStringLiteral("APROVADA")}));
    // The refusal is armed for two sends, while a single message is expected for the whole
    // printing.
    Recusa(QStringLiteral(".080"), swecf::kComandoInvalido, 2);
    ctx.mensagens.Expect(QStringLiteral("O comando enviado não existe."), mtAlerta);
    EXPECT_FALSE(driver().ImprimeVinculadoCartoes(cartoes));
    // The voucher is closed even though a line failed, since an open document would be left in the
    // printer for the next operation.
    EXPECT_EQ(Quantas(QStringLiteral(".12")), 1);
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

TEST_F(SwedaVinculados, ReciboComDuasViasEQuatroBrancos)
{
    CupomFechado({{QStringLiteral("Dinheiro"), 1000}});
    driver().cacheCOO.clear(); // closed without the driver, which has no COO of it
    ctx.params().ParamEcf.NumeroViasRecibo = 2;
    const TDadosRecebimento dados{QStringLiteral("01"), QStringLiteral("Recebimento"), CodigoForma(fpDinheiro),
                                  QStringLiteral("Dinheiro")};
    ASSERT_TRUE(driver().ImprimeVinculadoRecebimento(dados, {QStringLiteral("RECEBI DE FULANO")}));
    // Four blanks end each copy although the fixture sets one: the receipt does not follow the
    // spacing used for the cards.
    const QStringList via = Linhas({"RECEBI DE FULANO", "", "", "", ""});
    EXPECT_EQ(Enviados(QStringLiteral(".080")), via + via);
    EXPECT_EQ(Enviados(QStringLiteral(".12")), QStringList{Quadro(QStringLiteral(".12N"))});
}

TEST_F(SwedaVinculados, ColecaoDoCupomUmComprovantePorEntrada)
{
    CupomFechado({{QStringLiteral("Dinheiro"), 1000}, {QStringLiteral("Cheque"), 500}});
    driver().cacheCOO.clear(); // closed without the driver, which has no COO of it
    TColecaoCupom colecao;
    const struct {
        TFormaPagtoEcf forma;
        int copias;
        const char* linha;
    } entradas[] = {{fpDinheiro, 2, "GARANTIA"}, {fpCheque, 1, "CHEQUE 123"}};
    // Each entry names its own payment kind and number of copies. Two entries give two vouchers,
    // while the two copies of the first share one voucher with no blank between them.
    for (const auto& e : entradas) {
        auto c = std::make_unique<TCupomVinculado>();
        c->SetCodFormaPagto(CodigoForma(e.forma));
        c->SetCopias(e.copias);
        c->SetLinhas({QLatin1String(e.linha)});
        colecao.Add(std::move(c));
    }
    const int cdc = Estado().cdc;
    ASSERT_TRUE(driver().ImprimeComprovantesVinculados(colecao));
    EXPECT_EQ(Estado().cdc, cdc + 2);
    EXPECT_EQ(Enviados(QStringLiteral(".080")), Linhas({"GARANTIA", "GARANTIA", "CHEQUE 123"}));
    EXPECT_EQ(Quantas(QStringLiteral(".12")), 2);
}

TEST_F(SwedaVinculados, ComprovanteTefComoRelatorioComAsVias)
{
    const int grg = Estado().grg;
    const qsizetype desde = NumeroChamadas();
    ASSERT_TRUE(driver().ImprimeComprovanteTef({QStringLiteral("TEF APROVADO"), QStringLiteral("VALOR 10,00")}));
    EXPECT_EQ(Sequencia(desde).first(), QStringLiteral(".12")) << "what a failure left open is closed first";
    EXPECT_EQ(Enviados(QStringLiteral(".12")).first(), Quadro(QStringLiteral(".12NN")));
    // One blank separates the two copies and none follows the last, unlike the cards' vouchers;
    // the whole receipt counts as one management report.
    EXPECT_EQ(Enviados(QStringLiteral(".080")),
              Linhas({"TEF APROVADO", "VALOR 10,00", "", "TEF APROVADO", "VALOR 10,00"}));
    EXPECT_EQ(Estado().grg, grg + 1);
}

TEST_F(SwedaTeste, RelatorioGerencialLinhasDeQuarentaColunas)
{
    const int grg = Estado().grg;
    const QString longa(50, u'X');
    ASSERT_TRUE(driver().ImprimeRelatorioGerencial({QStringLiteral("CAIXA 1"), longa}));
    // "CAIXA 1" has 7 characters and gets 33 blanks; the text of 50 is cut at 40 and its rest is
    // not carried to another line.
    EXPECT_EQ(Enviados(QStringLiteral(".080")), (QStringList{Quadro(QStringLiteral(".080CAIXA 1") + QString(33, u' ')),
                                                             Quadro(QStringLiteral(".080") + QString(40, u'X'))}));
    EXPECT_EQ(Estado().grg, grg + 1);
    // Codes are compared whole, so the two ".080" lines are not counted under ".08".
    EXPECT_EQ(Quantas(QStringLiteral(".08")), 1);
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

TEST_F(SwedaTeste, RelatorioGerencialTentaDeNovoDepoisDaPausa)
{
    // Two refusals and then an acceptance: the report must survive them, which takes three sends
    // and a wait of 4000 along the way.
    Recusa(QStringLiteral(".13S"), swecf::kComandoInvalido, 2);
    ASSERT_TRUE(driver().ImprimeRelatorioGerencial({QStringLiteral("LINHA")}));
    EXPECT_EQ(Quantas(QStringLiteral(".13S")), 3);
    EXPECT_TRUE(ctx.pausas.contains(4000));
}

TEST_F(SwedaTeste, RelatorioComLinhaRecusadaFechaEFalha)
{
    Recusa(QStringLiteral(".080"), swecf::kComandoInvalido, 2);
    ctx.mensagens.Expect(QStringLiteral("O comando enviado não existe."), mtAlerta);
    EXPECT_FALSE(driver().ImprimeRelatorioGerencial({QStringLiteral("UM"), QStringLiteral("DOIS")}));
    // The failure still goes through one ".08", and the printer is left with no document open.
    EXPECT_EQ(Quantas(QStringLiteral(".08")), 1);
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

} // namespace
