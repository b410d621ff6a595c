// The documents after a closed coupon, over a printer that fails on demand, a scripted
// TEF client and the fake database: the card vouchers retried or given up (and the TEF
// transaction settled accordingly), and the customer credit from a cheque's change.
#include "closing/encerramento/Vinculados.h"
#include "closing/encerramento/VinculadosInternos.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/ClassTef.h"
#include "core/registros/classEncerramento.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"
#include "harness/TefRoteiro.h"

#include <gtest/gtest.h>

namespace {

// What a driver prints without answering, and the message switch at each TEF receipt.
class ImpressoraVinculados : public ScriptedPrinter {
public:
    // The overrides below log their names here in call order, so a test that compares the whole
    // list also catches an extra document or one out of turn.
    QStringList outros;
    QList<bool> mensagensNoComprovante;

    bool ImprimeComprovanteTef(const QStringList& linhas) override
    {
        // Sampled before the base class runs, so an attempt leaves its entry whatever the scripted
        // printer then returns.
        mensagensNoComprovante << ExibeMensagens;
        return ScriptedPrinter::ImprimeComprovanteTef(linhas);
    }
    bool FechaComprovantesPendentes() override
    {
        outros << QStringLiteral("FechaComprovantesPendentes");
        return true;
    }
    bool ImprimeVinculadoReceber(const QStringList&) override
    {
        outros << QStringLiteral("ImprimeVinculadoReceber");
        return true;
    }
    void ImprimeVinculadoCreditoTroco(const QStringList& linhas) override
    {
        outros << QStringLiteral("ImprimeVinculadoCreditoTroco");
        credito = linhas;
    }
    QStringList credito;
    // Failures still to come from the two-copy report. Set it before printing; with 0 the first
    // attempt succeeds.
    int falhasDuasVias = 0;
    QList<bool> mensagensDuasVias;
    bool ImprimeRelatorioGerencialDuasVias(const QStringList&, double) override
    {
        mensagensDuasVias << ExibeMensagens;
        // The comparison uses the value before the decrement. Starting at 1, the first call tests
        // 1 <= 0 and fails, the second tests 0 <= 0 and succeeds, and the counter is left at -1,
        // so a later case has to set it again.
        return falhasDuasVias-- <= 0;
    }
};

// A benefit-card client with one receipt line to print. It records which way the sale was settled,
// and both ways report success.
class BeneficioRoteiro : public TCartaoNovartis {
public:
    QStringList chamadas;
    QStringList LinhasComprovante() const override { return {QStringLiteral("TRNCENTRE")}; }
    bool ConfirmaVenda() override
    {
        chamadas << QStringLiteral("ConfirmaVenda");
        return true;
    }
    bool DesfazVenda() override
    {
        chamadas << QStringLiteral("DesfazVenda");
        return true;
    }
};

class Vinculados : public ::testing::Test {
protected:
    // The printer is handed to the environment in the initializer list, so it is in place before
    // the body reaches it through ImpressoraFiscal().
    Vinculados() : ambiente(SaleEnvironment::DefaultIni(), std::make_unique<ImpressoraVinculados>())
    {
        // This must precede the SetNome call below, because Encerramento() dereferences whatever
        // closing the printer holds.
        ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        auto tef = std::make_unique<TefRoteiro>();
        // The same coupon number is expected later as the first argument of CancelaCartaoCupom.
        tef->Cupom = QStringLiteral("000042");
        tef->pendente = true;
        Contexto().InstalaTef(std::move(tef));
        Encerramento().GetCliente()->SetNome(QStringLiteral("JOSE DA SILVA"));
    }

    static TEncerramento& Encerramento() { return *ImpressoraFiscal()->Encerramento(); }
    // The casts here and in tef() are unchecked. They hold because the constructor installs
    // exactly these types; a test that installs another printer or TEF client must not use them.
    ImpressoraVinculados& impressora() const { return static_cast<ImpressoraVinculados&>(ambiente.impressora()); }
    static TefRoteiro& tef() { return static_cast<TefRoteiro&>(*Tef()); }

    // Adds two cards whose flag, identification and receipt line carry their own number (1 and
    // ID1, 2 and ID2), so an expectation such as Confirma(2) or ID2 shows which card was used.
    void DoisCartoes()
    {
        for (int i = 1; i <= 2; ++i) {
            auto cartao = std::make_unique<TCartao>();
            cartao->SetBandeira(i);
            cartao->SetIdentificacao(QStringLiteral("ID%1").arg(i));
            cartao->SetLinhasComprovante({QStringLiteral("COMPROVANTE %1").arg(i)});
            Encerramento().GetCartoes()->Add(std::move(cartao));
        }
    }

    SaleEnvironment ambiente;
};

const QString kNaoResponde = QStringLiteral("Impressora Não Responde. Tentar Novamente?");

// The refused ImprimeVinculadoCartoes raises the question, and "Yes" moves on to
// ImprimeComprovanteTef, called once per card. The two false entries are those two calls; the
// refused attempt leaves no entry in the list.
TEST_F(Vinculados, ComprovantesTefReimpressosSemMensagensDoDriverEConfirmados)
{
    DoisCartoes();
    impressora().Recusa(QStringLiteral("ImprimeVinculadoCartoes"));
    MessageScript script;
    script.Expect(kNaoResponde, mtInformacao, mbSimNao, mrSim);
    TelaVinculados tela;
    ImprimeDocumentosVinculados(tela);

    EXPECT_EQ(impressora().mensagensNoComprovante, (QList<bool>{false, false})) << "each card again, silently";
    EXPECT_TRUE(impressora().ExibeMensagens) << "switched on again";
    // Two cards but a single entry: the transaction is settled once, with the flag of the second
    // card.
    EXPECT_EQ(tef().diario, QStringList{QStringLiteral("Confirma(2)")}) << "the last card's manager";
    EXPECT_EQ(StatusAtual(), 0) << "the confirmation's status ends with it: the closing's boxes follow";
    EXPECT_EQ(ambiente.banco().Chamadas(QStringLiteral("CancelaCartaoCupom")), 0);
}

// "No" must lead to no further receipt. The printer's pending receipts are closed, the TEF
// transaction is refused once with flag 2, and the operator gets two more messages after the
// question.
TEST_F(Vinculados, ComprovantesTefRecusadosFechadosNaoConfirmadosECartaoCancelado)
{
    DoisCartoes();
    impressora().Recusa(QStringLiteral("ImprimeVinculadoCartoes"));
    MessageScript script;
    script.Expect(kNaoResponde, mtInformacao, mbSimNao, mrNao)
        .Expect(QStringLiteral("Transação não efetuada. Favor reter o cupom !"), mtInformacao)
        .Expect(QStringLiteral("Atenção...\r\rFinanceiro gerado para a administradora não foi cancelado.\r"
                               "Avisar ao setor financeiro."),
                mtInformacao);
    TelaVinculados tela;
    ImprimeDocumentosVinculados(tela);

    EXPECT_EQ(impressora().outros, QStringList{QStringLiteral("FechaComprovantesPendentes")});
    EXPECT_TRUE(impressora().mensagensNoComprovante.isEmpty());
    EXPECT_EQ(tef().diario, QStringList{QStringLiteral("NaoConfirma(2)")});
    // Looks for the entry anywhere in the database log, so other calls around it do not matter; on
    // failure the whole log is shown.
    EXPECT_TRUE(ambiente.banco().diario.contains(QStringLiteral("CancelaCartaoCupom(000042, ID2)")))
        << ambiente.banco().diario.join(QLatin1Char('\n')).toStdString();
}

// Gives the closing one linked coupon of one copy, enough for the collection to be printed.
void UmCupomVinculado(TEncerramento& e)
{
    auto cupom = std::make_unique<TCupomVinculado>();
    cupom->SetCopias(1);
    cupom->SetLinhas({QStringLiteral("VALE DO DAV")});
    e.GetCuponsVinculados()->Add(std::move(cupom));
}

// The amount is held in cents: 5000 becomes R$50,00 in the message, 50.0 for the voucher's lines
// and GravaCredito(50,00) in the log. The linked coupon is there too, so a count of 1 shows that
// the credit voucher does not cause the collection to be printed again.
TEST_F(Vinculados, CreditoDoTrocoComVinculadoEColecaoImpressaUmaSoVez)
{
    UmCupomVinculado(Encerramento());
    // Makes the fake database report the credit as recorded. The next test leaves this alone and
    // gets the refusal.
    ambiente.banco().creditoGravado = true;
    MessageScript script;
    script.Expect(QStringLiteral("Foi Gerado um crédito no valor de R$50,00 para o cliente JOSE DA SILVA."),
                  mtInformacao);
    TelaVinculados tela;
    tela.creditoTrocoCheque = 5000;
    ImprimeDocumentosVinculados(tela);

    EXPECT_EQ(impressora().Chamadas(QStringLiteral("ImprimeComprovantesVinculados")), 1);
    EXPECT_EQ(impressora().outros, QStringList{QStringLiteral("ImprimeVinculadoCreditoTroco")});
    EXPECT_EQ(impressora().credito, MontaVinculadoCredito(50.0));
    EXPECT_TRUE(ambiente.banco().diario.contains(QStringLiteral("GravaCredito(50,00)")));
    // A recorded credit keeps its amount on the screen data; the refused one in the next test is
    // cleared.
    EXPECT_EQ(tela.creditoTrocoCheque, 5000);
}

// The refused amount moves from one field to the other: 1000 + 5000 = 6000 in change and 0 in
// credit. Leaving the credit in place would count the same money twice.
TEST_F(Vinculados, CreditoRecusadoViraTroco)
{
    MessageScript script;
    script.Expect(QStringLiteral("Não foi possível gerar o crédito. O servidor pode estar desligado ou fora da "
                                 "rede.\rO VALOR DA DIFERENÇA FOI LANÇADO COMO TROCO."),
                  mtAlerta);
    TelaVinculados tela;
    tela.creditoTrocoCheque = 5000;
    tela.troco = 1000;
    ImprimeDocumentosVinculados(tela);

    EXPECT_EQ(tela.troco, 6000);
    EXPECT_EQ(tela.creditoTrocoCheque, 0);
    EXPECT_TRUE(impressora().outros.isEmpty()) << "no credit voucher";
}

TEST_F(Vinculados, EsperaSleepVinculadoAntesDaPrimeiraImpressao)
{
    ParamsEcf()->LocalConfig.SLEEPVINCULADO = 2000;
    UmCupomVinculado(Encerramento());
    QList<int> esperas;
    // Starts at -1, a value no call count can have, so the 0 expected at the end proves both that
    // the hook ran and that nothing had been printed by then.
    int impressosAntes = -1;
    TelaVinculados tela;
    tela.espera = [&](int ms) {
        esperas << ms;
        impressosAntes = impressora().Chamadas(QStringLiteral("ImprimeComprovantesVinculados"));
    };
    ImprimeDocumentosVinculados(tela);
    EXPECT_EQ(esperas, QList<int>{2000});
    EXPECT_EQ(impressosAntes, 0);
}

// The first attempt fails in both cases. "Yes" prints again with the driver's messages off (true,
// then false), succeeds and confirms the sale; "No" stops after one attempt, undoes the sale and
// returns false.
TEST_F(Vinculados, CupomDoCartaoBeneficioRepetidoOuDesfeito)
{
    struct Caso {
        const char* nome;
        int resposta;
        QList<bool> mensagens;
        QString chamada;
        bool resultado;
    };
    for (const Caso& c : {Caso{"Sim", mrSim, {true, false}, QStringLiteral("ConfirmaVenda"), true},
                          Caso{"Nao", mrNao, {true}, QStringLiteral("DesfazVenda"), false}}) {
        auto beneficio = std::make_unique<BeneficioRoteiro>();
        // The reference is taken before ownership passes to ControlePDV. A new client in each
        // round also starts with an empty call list.
        BeneficioRoteiro& cliente = *beneficio;
        ControlePDV()->DefineCartaoNovartis(std::move(beneficio));
        // The printer outlives the round, so its counter and its log are reset here; after the
        // "Yes" round the counter stands at -1 and would no longer fail.
        impressora().falhasDuasVias = 1;
        impressora().mensagensDuasVias.clear();
        MessageScript script;
        script.Expect(QStringLiteral("Falha durante impressão. Tentar Novamente SIM/NÃO?"), mtInformacao, mbSimNao,
                      c.resposta);
        TelaVinculados tela;
        EXPECT_EQ(ImprimeVinculados(tela), c.resultado) << c.nome;
        EXPECT_EQ(impressora().mensagensDuasVias, c.mensagens) << c.nome;
        EXPECT_EQ(cliente.chamadas, QStringList{c.chamada}) << c.nome;
    }
}

} // namespace
