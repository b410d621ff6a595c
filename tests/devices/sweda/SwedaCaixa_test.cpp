// The Sweda cash documents, the authentication, the drawer, the daylight-saving switch and
// the cash check, over libSWECF.so and the simulated printer.
#include "SwedaTeste.h"

#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "standins/swecf/RespostasSwecf.h"

using teste_sweda::kAgora;
using teste_sweda::kTempoEsgotado;
using teste_sweda::SwedaTeste;

namespace {

// The printer's totalizers 04 and 05 are the withdrawal and the supply, as the INI names them.
class SwedaCaixa : public SwedaTeste {
protected:
    SwedaCaixa()
        : SwedaTeste(Ini()
                         .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SANGRIA"), QStringLiteral("04"))
                         .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SUPRIMENTO"), QStringLiteral("05")))
    {
    }
    void PreparaImpressora(simecf::Estado& e) override
    {
        // The base state comes first and the two names are laid over it. The list counts from 0
        // and the INI from 1, so "04" is entry 3 and "05" is entry 4; a change in one place needs
        // the same change in the other.
        SwedaTeste::PreparaImpressora(e);
        e.naoFiscais[3] = QStringLiteral("Sangria");
        e.naoFiscais[4] = QStringLiteral("Suprimento");
    }
    // The drawer's cash in cents as the printer's ".271" reports it.
    qint64 Caixa() const
    {
        // A supply of 50.00 followed by a withdrawal of 20.00, with no cash taken, gives 5000 -
        // 2000 + 0 = 3000. The value(0) call yields zero when no payment has been recorded yet.
        const simecf::Estado e = Estado();
        return e.dia.suprimentos - e.dia.sangrias + e.dia.formas.value(0);
    }
    // Leaves out .271, .28 and .273 wherever they occur, so the lists compared hold the steps of
    // the document only. A test about those three must use Sequencia or Quantas instead.
    QStringList Comandos(qsizetype desde) const
    {
        QStringList c = Sequencia(desde);
        c.removeAll(QStringLiteral(".271"));
        c.removeAll(QStringLiteral(".28"));
        c.removeAll(QStringLiteral(".273"));
        return c;
    }
};

TEST_F(SwedaCaixa, SuprimentoESangriaMovemOCaixa)
{
    const int gnf = Estado().gnf;
    qsizetype desde = NumeroChamadas();
    ASSERT_TRUE(driver().Suprimento(50.0));
    // Opening, amount, payment, close. The withdrawal below has the same steps without the
    // payment, .10.
    EXPECT_EQ(Comandos(desde), (QStringList{".1901", ".07", ".10", ".12"}));
    EXPECT_EQ(Caixa(), 5000);
    desde = NumeroChamadas();
    ASSERT_TRUE(driver().Sangria(20.0));
    EXPECT_EQ(Comandos(desde), (QStringList{".1901", ".07", ".12"}));
    EXPECT_EQ(Caixa(), 3000);
    EXPECT_EQ(Estado().gnf, gnf + 2);
    EXPECT_TRUE(Estado().docAberto.isEmpty());
    // After .07 come the totalizer 04 and twelve digits of cents, so 20.00 is 000000002000,
    // followed by the date with a four-digit year.
    EXPECT_EQ(Ultimo(QStringLiteral(".07")),
              Quadro(QStringLiteral(".0704000000002000") + kAgora.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(Papel().contains(QStringLiteral("SANGRIA")));
}

TEST_F(SwedaCaixa, SangriaRecusadaAindaFechaOComprovante)
{
    // Two refusals, because the exchange sends a refused command once more; with a single one the
    // second sending would be accepted and the withdrawal would go through. The operator still
    // sees one message.
    Recusa(QStringLiteral(".07"), swecf::kComandoInvalido, 2);
    ctx.mensagens.Expect(QStringLiteral("O comando enviado não existe."), mtAlerta);
    EXPECT_FALSE(driver().Sangria(20.0));
    // The opening had already been accepted, so the close must follow the failure or the receipt
    // would stay open on the printer.
    EXPECT_EQ(Quantas(QStringLiteral(".12")), 1);
    EXPECT_TRUE(Estado().docAberto.isEmpty());
    EXPECT_EQ(Caixa(), 0);
    EXPECT_TRUE(driver().documentoSemValor) << "the document it issued holds nothing";
}

// A receipt whose amount the printer refused is closed without its payment: the printer's
// day takes no money for a receipt that holds nothing, and the document it issued is empty.
TEST_F(SwedaCaixa, RecebimentoComValorRecusadoFechaSemPagamento)
{
    // No fault is set in this test. The refusal comes from the data itself, whose first field is
    // "RC" where the receipt that succeeds further down has "01".
    const TDadosRecebimento dados{QStringLiteral("RC"), QStringLiteral("Recebimento"), QStringLiteral("01"),
                                  QStringLiteral("Dinheiro")};
    const simecf::Estado antes = Estado();
    const qsizetype desde = NumeroChamadas();
    // The pattern matches any text that is not empty: the test asks for an alert, not for its
    // wording.
    ctx.mensagens.ExpectMatching(QStringLiteral("."), mtAlerta);
    EXPECT_FALSE(driver().EmiteRecebimento(dados, 60.0));
    const QStringList comandos = Comandos(desde);
    EXPECT_EQ(comandos.count(QStringLiteral(".10")), 0) << "no payment";
    EXPECT_EQ(comandos.count(QStringLiteral(".12")), 1) << "closed";
    const simecf::Estado depois = Estado();
    EXPECT_TRUE(depois.docAberto.isEmpty());
    EXPECT_EQ(depois.coo, antes.coo + 1) << "the document came out";
    EXPECT_EQ(depois.dia.formas, antes.dia.formas) << "no money taken";
    EXPECT_EQ(depois.dia.naoFiscais, antes.dia.naoFiscais);
    EXPECT_TRUE(driver().documentoSemValor);
}

TEST_F(SwedaCaixa, SuprimentoComPagamentoRecusadoFicaAberto)
{
    // Here the amount is accepted and the payment refused, the reverse of the receipt above. The
    // document holds 50.00 unpaid, so the driver leaves it open instead of closing it, and reports
    // failure.
    Recusa(QStringLiteral(".10"), swecf::kComandoInvalido, 2);
    ctx.mensagens.Expect(QStringLiteral("O comando enviado não existe."), mtAlerta);
    EXPECT_FALSE(driver().Suprimento(50.0));
    EXPECT_EQ(Quantas(QStringLiteral(".12")), 0) << "no close";
    EXPECT_EQ(Estado().docAberto, QStringLiteral("CNF"));
    EXPECT_FALSE(driver().documentoSemValor) << "its amount went in";
    EXPECT_FALSE(driver().FechaComprovantesPendentes()) << "not paid, the printer will not close it";
    EXPECT_EQ(Estado().docAberto, QStringLiteral("CNF"));
}

TEST_F(SwedaCaixa, AberturaPerdidaResolvidaPeloCOO)
{
    const int coo = Estado().coo;
    // The printer opens the document but the reply is lost. The COO has moved from coo to coo + 1,
    // which shows that the opening took effect, so the withdrawal goes on without a second .1901.
    Falha(QStringLiteral(".1901"), QStringLiteral("respostaPerdida"));
    EXPECT_TRUE(driver().Sangria(20.0));
    EXPECT_EQ(Quantas(QStringLiteral(".1901")), 1);
    EXPECT_EQ(Estado().coo, coo + 1) << "once on paper";
    EXPECT_EQ(Papel().count(QStringLiteral("COMPROVANTE NAO FISCAL")), 1);
}

TEST_F(SwedaCaixa, RegistroPerdidoNuncaReenviado)
{
    const struct {
        const char* efeito;
        bool feito; // the printer took it
    } casos[] = {{"respostaPerdida", true}, {"semResposta", false}};
    ASSERT_TRUE(driver().Suprimento(50.0));
    qint64 caixa = 5000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.efeito);
        const int antes = Quantas(QStringLiteral(".07"));
        Falha(QStringLiteral(".07"), QLatin1String(c.efeito));
        // When the printer did take the command, the driver finds that out and shows nothing; the
        // time-out message is owed only when the amount never went in.
        if (!c.feito)
            ctx.mensagens.Expect(kTempoEsgotado, mtInformacao);
        EXPECT_EQ(driver().Sangria(20.0), c.feito);
        // One sending in both cases: repeating a command whose fate is unknown could take the
        // money out twice.
        EXPECT_EQ(Quantas(QStringLiteral(".07")), antes + 1);
        // The cash goes from 5000 to 3000 when only the reply is lost, and stays at 3000 when the
        // command was not taken.
        caixa -= c.feito ? 2000 : 0;
        EXPECT_EQ(Caixa(), caixa);
        EXPECT_TRUE(Estado().docAberto.isEmpty());
        ctx.mensagens.VerifyAndClear();
    }
}

TEST_F(SwedaCaixa, ValidaValorSangriaPeloCaixaEmCentavos)
{
    ASSERT_TRUE(driver().Suprimento(50.0));
    // The limit is inclusive: 5000 cents may leave a drawer holding 5000, while 50.01 is 5001 and
    // is refused.
    EXPECT_TRUE(driver().ValidaValorSangria(50.0));
    EXPECT_FALSE(driver().ValidaValorSangria(50.01));
    // With a totalizer that cannot be read the check answers false, even for an amount the drawer
    // does hold.
    Falha(QStringLiteral(".271"), QStringLiteral("naoNumerico"));
    ctx.mensagens.Expect(QStringLiteral("Não foi possível ler os totalizadores da impressora."), mtErro);
    EXPECT_FALSE(driver().ValidaValorSangria(1.0));
}

TEST_F(SwedaCaixa, AutenticacoesAteOLimiteDaImpressora)
{
    ASSERT_TRUE(driver().Suprimento(50.0));
    driver().ContadorAutenticacao = 1; // as a receipt leaves it
    // The counter runs from 1 to 6. The first pass sends the full .200N and the next four send
    // .26, which uses up the four repetitions the printer accepts.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(driver().Autentica(50.0)) << i;
    EXPECT_EQ(Quantas(QStringLiteral(".200N")), 1);
    EXPECT_EQ(Quantas(QStringLiteral(".26")), 4);
    const int fechamentos = Quantas(QStringLiteral(".12"));
    // The refusal, then the close, which finds nothing open.
    ctx.mensagens.Expect(QStringLiteral("O ECF aceita até 4 repetições de até 2 linhas cada."), mtAlerta);
    ctx.mensagens.ExpectMatching(QStringLiteral("."), mtAlerta);
    EXPECT_FALSE(driver().Autentica(50.0));
    EXPECT_GT(Quantas(QStringLiteral(".12")), fechamentos) << "then the close";
    EXPECT_EQ(Enviados(QStringLiteral(".12")).last(), Quadro(QStringLiteral(".12NN")));
    // The refused authentication does not advance the counter, which stays where the fifth one
    // left it.
    EXPECT_EQ(driver().ContadorAutenticacao, 6);
}

TEST_F(SwedaCaixa, RecebimentoPagoERecomecaAsAutenticacoes)
{
    TDadosRecebimento dados{QStringLiteral("01"), QStringLiteral("Recebimento"), QStringLiteral("01"),
                            QStringLiteral("Dinheiro")};
    // A count left over from an earlier document; the receipt must set it back to 1, or the next
    // authentication would be sent as a repetition.
    driver().ContadorAutenticacao = 3;
    ASSERT_TRUE(driver().EmiteRecebimento(dados, 12.5));
    EXPECT_EQ(driver().ContadorAutenticacao, 1);
    EXPECT_EQ(Estado().dia.naoFiscais.value(0), 1250);
    // The form of payment 01, then twelve digits of cents: 12.50 is 000000001250.
    EXPECT_EQ(Ultimo(QStringLiteral(".10")), Quadro(QStringLiteral(".1001000000001250")));
    ASSERT_TRUE(driver().Autentica(12.5));
    EXPECT_EQ(Quantas(QStringLiteral(".200N")), 1) << "the first after a receipt is the full command";
}

// Both drawer fixtures let the driver open the drawer, and GAVETAACOPLADA alone tells them apart:
// with N the tests expect .22 to ask and .21 to open, with S .43 and .42.
class SwedaGaveta : public SwedaTeste {
protected:
    explicit SwedaGaveta(const char* acoplada)
        : SwedaTeste(
            Ini()
                .Set(QStringLiteral("LOCALCONFIG"), QStringLiteral("ABRIRGAVETA"), QStringLiteral("S"))
                .Set(QStringLiteral("LOCALCONFIG"), QStringLiteral("GAVETAACOPLADA"), QString::fromLatin1(acoplada)))
    {
    }
};

// TEST_F builds its fixture without arguments, so each setting needs a class of its own.
class SwedaGavetaSolta : public SwedaGaveta {
protected:
    SwedaGavetaSolta() : SwedaGaveta("N") {}
};

class SwedaGavetaAcoplada : public SwedaGaveta {
protected:
    SwedaGavetaAcoplada() : SwedaGaveta("S") {}
};

TEST_F(SwedaGavetaSolta, GavetaAbertaNaoEAbertaDeNovo)
{
    Altera([](simecf::Estado& e) { e.gavetaAberta = true; });
    EXPECT_TRUE(driver().VerificaGaveta());
    EXPECT_FALSE(driver().AbreGaveta());
    EXPECT_EQ(Quantas(QStringLiteral(".21")), 0) << "nothing sent";
    // One query comes from VerificaGaveta and one from AbreGaveta, which asks before opening and
    // answers false on finding the drawer open.
    EXPECT_EQ(Quantas(QStringLiteral(".22")), 2);
}

TEST_F(SwedaGavetaAcoplada, GavetaFechadaAbertaPelaImpressora)
{
    EXPECT_FALSE(driver().VerificaGaveta());
    EXPECT_TRUE(driver().AbreGaveta());
    // The first .43 is VerificaGaveta's; AbreGaveta then asks again with the second and opens with
    // .42.
    EXPECT_EQ(Sequencia(NumeroChamadas() - 3), (QStringList{".43", ".43", ".42"}));
    EXPECT_TRUE(Estado().gavetaAberta);
}

TEST_F(SwedaTeste, HorarioDeVeraoPelaResposta)
{
    int encerramentos = 0;
    // The receiver counts the requests to end the application. It refers to a local variable, so
    // the earlier receiver must be put back before the test returns.
    ReceptorTermino anterior = DefineReceptorTermino([&] { ++encerramentos; });
    // Sim: the printer moves its clock an hour on, away from the computer's.
    ctx.mensagens.ExpectMatching(QStringLiteral("Você Deseja Adiantar o Relógio"), mtConfirmacao, mbSimNao, mrSim);
    // The hour forward puts the printer 60 minutes from the computer, so the clock check fails and
    // asks for the one ending counted below.
    ctx.mensagens.ExpectMatching(QStringLiteral("^Data/Hora da impressora difere"), mtErro);
    EXPECT_TRUE(driver().AlternaHorarioVerao());
    EXPECT_EQ(Enviados(QStringLiteral(".36")), QStringList{Quadro(QStringLiteral(".36S"))});
    EXPECT_EQ(encerramentos, 1);
    ctx.mensagens.VerifyAndClear();
    // The box closed: nothing sent.
    ctx.mensagens.ExpectMatching(QStringLiteral("Você Deseja Adiantar o Relógio"), mtConfirmacao, mbSimNao,
                                 mrCancelado);
    // Closing the box is not taken as a No: the clock is left as it is, and the count of .36 stays
    // at 1.
    EXPECT_FALSE(driver().AlternaHorarioVerao());
    EXPECT_EQ(Quantas(QStringLiteral(".36")), 1);
    ctx.mensagens.VerifyAndClear();
    // Messages off: no question, the clock goes back.
    driver().ExibeMensagens = false;
    (void)driver().AlternaHorarioVerao();
    EXPECT_EQ(Ultimo(QStringLiteral(".36")), Quadro(QStringLiteral(".36N")));
    DefineReceptorTermino(std::move(anterior));
    EsqueceTermino();
}

} // namespace
