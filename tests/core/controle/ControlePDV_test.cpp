/*
 * Checks the sale controller against a test bench in which database, printer and dialogs are
 * replaced by recorders that can be told to fail. Controle adds a recorded sale screen and
 * collects status codes. A test prepares the bench, makes one call on the controller or a related
 * free function, and then compares what reached screen, printer, item table, queue and database
 * journal. Expected messages go into a MessageScript before the call that shows them.
 */
#include "harness/VendaItemTeste.h"

#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/controle/PortaTelaVenda.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/ItensVendidos.h"

#include <gtest/gtest.h>

namespace {

// The sale screen as the controller sees it, recorded.
class PortaGravada : public IPortaTelaVenda {
public:
    // The calls in the order received, as short texts, so that a test can compare the whole
    // sequence at once.
    QStringList chamadas;
    void MostraCOO(bool visivel, const QString& coo) override
    {
        // Both values are filled in by one arg call, so a percent sign in coo is not taken for a
        // place marker. A hidden number with empty text gives "COO oculto " with a blank at the
        // end, which the expected lists must contain.
        chamadas << QStringLiteral("COO %1 %2").arg(visivel ? "visivel" : "oculto", coo);
    }
    void MostraFotoPadrao() override { chamadas << QStringLiteral("foto"); }
    void LimpaEntrada() override { chamadas << QStringLiteral("limpa"); }
    void MostraConexao(int imagem) override { chamadas << QStringLiteral("conexao %1").arg(imagem); }
    void HabilitaEntrada() override { chamadas << QStringLiteral("habilita"); }
    void DesabilitaEntrada() override { chamadas << QStringLiteral("desabilita"); }
    void TrazParaFrente() override { chamadas << QStringLiteral("frente"); }
};

// The bench of one test: the sale bench plus the recorded screen and the status codes. Building a
// new one per case keeps journals, queue and settings from leaking into the next.
struct Controle : BancadaVenda {
    Controle()
    {
        controle().DefinePorta(&porta);
        anteriorStatus = DefineReceptorStatus([this](int codigo) { status << codigo; });
    }
    // The receiver installed above captures this object, so the previous one must be back before
    // the object is gone.
    ~Controle() { DefineReceptorStatus(anteriorStatus); }
    TControlePDV& controle() { return ambiente.controle(); }
    TParamsEcf& params() { return ambiente.params(); }
    // Makes the server the main database and sets both paths. The two paths matter together,
    // because equal ones mean there is no separate server to switch to.
    void Servidor(const QString& local, const QString& servidor)
    {
        params().ConexaoServ.PRINCIPAL = QStringLiteral("S");
        params().Conexao.CAMINHO = local;
        params().ConexaoServ.CAMINHO = servidor;
    }

    PortaGravada porta;
    QList<int> status;
    ReceptorStatus anteriorStatus;
};

} // namespace

TEST(ControlePDV, NovaVendaPreparesAnEmptySaleAndForgetsTheConsumer)
{
    Controle c;
    c.EnfileiraTres();
    c.Vende();
    c.controle().SetDocConsumidor(QStringLiteral("12345678909"));
    // Drops what the sale itself sent to the screen, so the list compared below holds NovaVenda's
    // calls alone.
    c.porta.chamadas.clear();
    c.controle().NovaVenda();
    EXPECT_EQ(c.controle().GetIndiceItem(), 0);
    EXPECT_EQ(c.ambiente.fila().NumeroItens(), 0);
    EXPECT_EQ(c.banco().KbmItensVendidos().rowCount(), 0);
    EXPECT_TRUE(c.controle().GetDocConsumidor().isEmpty()) << "the previous CPF would reach the next coupon";
    EXPECT_FALSE(c.controle().GetCupomAberto());
    EXPECT_EQ(c.porta.chamadas, QStringList({"foto", "limpa", "habilita", "COO oculto ", "frente"}));
    // Servidor() was not called on this bench, so a new sale must not ask whether a server
    // answers.
    EXPECT_FALSE(c.banco().diario.contains(QStringLiteral("ServidorDisponivel()")));
}

TEST(ControlePDV, NovaVendaWithTheServerAsMainDatabase)
{
    struct Caso {
        const char* nome;
        const char* servidor; // server path; the local one is "local.fdb"
        bool disponivel;
        bool pendencias;
        int resposta; // to the pending-uploads question, 0 when not asked
        bool trocou;
        QString conexao;
        int janela = -1; // what the upload window answers: 1 OK, 0 Cancel; -1 never opened
    } casos[] = {
        {"equal paths: no check, no recovery", "local.fdb", true, false, 0, false, {}},
        {"server unreachable: off-line, local", "srv:base.fdb", false, false, 0, false, "conexao -1|conexao 0"},
        {"uploads refused: local", "srv:base.fdb", true, true, mrNao, false, "conexao -1|conexao 0"},
        {"server answers, nothing pending: switch", "srv:base.fdb", true, false, 0, true, "conexao -1|conexao 1"},
        {"uploads done: switch", "srv:base.fdb", true, true, mrSim, true, "conexao -1|conexao 1", 1},
        {"upload failed: local", "srv:base.fdb", true, true, mrSim, false, "conexao -1|conexao 0", 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Controle c;
        c.Servidor(QStringLiteral("local.fdb"), QString::fromLatin1(k.servidor));
        c.banco().servidorDisponivel = k.disponivel;
        c.banco().pendenciasLocais = k.pendencias;
        MessageScript script;
        // The question is scripted only where it is due; in the other cases the script is empty
        // and no message is expected.
        if (k.resposta)
            script.Expect(QStringLiteral("Existem atualizações pendentes. Deseja realizá-las agora?"), mtInformacao,
                          mbSimNao, k.resposta);
        int aberturas = 0;
        // Stands in for the upload window: it counts its openings and reports success only for
        // janela 1.
        TRegistroDialogo janela(Dialogos::MostraIntegracao, [&] {
            ++aberturas;
            return k.janela == 1;
        });
        c.controle().NovaVenda();
        EXPECT_EQ(aberturas, k.janela < 0 ? 0 : 1);
        EXPECT_TRUE(c.status.contains(27));
        // The switch and the recovery of open coupons go together: staying local must leave both
        // out of the journal.
        EXPECT_EQ(c.banco().diario.contains(QStringLiteral("TrocaParaServidor()")), k.trocou);
        EXPECT_EQ(c.banco().diario.contains(QStringLiteral("RecuperaCuponsAbertos()")), k.trocou);
        QStringList conexao = c.porta.chamadas.filter(QStringLiteral("conexao"));
        EXPECT_EQ(conexao.join(QLatin1Char('|')), k.conexao);
    }
}

TEST(ControlePDV, CancelaItemKeepsDatabasePaperTableAndQueueTogether)
{
    struct Caso {
        const char* nome;
        std::function<void(Controle&)> prepara;
        bool resultado;
        bool cancelado; // on paper, in the table and in the queue
        QString mensagem;
    } casos[] = {
        {"cancelled", [](Controle&) {}, true, true, {}},
        {"printer refuses",
         [](Controle& c) { c.impressora().Recusa(QStringLiteral("CancelaItem")); },
         false,
         false,
         {}},
        {"database raises", [](Controle& c) { c.banco().FalhaEm(QStringLiteral("EstornaEstoqueItem")); }, false, false,
         QStringLiteral("Erro ao cancelar o item.\rMotivo: Falha injetada em EstornaEstoqueItem")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Controle c;
        c.EnfileiraTres();
        c.Vende();
        // The fault is set after the sale, so that it strikes the cancellation and not the
        // recording of the three items.
        k.prepara(c);
        MessageScript script;
        if (!k.mensagem.isEmpty())
            script.Expect(k.mensagem, mtErro);
        // CancelaItem takes the item number counted from 1, while the printer list, the table and
        // the queue below are indexed from 0; item 2 is therefore index 1 in all three.
        EXPECT_EQ(c.controle().CancelaItem(2), k.resultado);
        EXPECT_EQ(c.impressora().itens[1].cancelado, k.cancelado);
        EXPECT_EQ(c.banco().KbmItensVendidos().Linha(1).Cancelado, k.cancelado);
        EXPECT_EQ(c.ambiente.fila().GetItem(1)->GetCancelado(), k.cancelado);
        EXPECT_EQ(c.banco().confirmados.contains(QStringLiteral("operacao E 1")), k.cancelado);
        // Whether it succeeds, is refused by the printer or fails in the database, the
        // cancellation must not leave a transaction open.
        EXPECT_FALSE(c.banco().transacaoAtiva);
    }
}

TEST(ControlePDV, CancellingAnItemTwiceChangesNothing)
{
    Controle c;
    c.EnfileiraTres();
    c.Vende();
    ASSERT_TRUE(c.controle().CancelaItem(1));
    // Journal and paper are copied after the first cancellation. The second must show the alert,
    // return false and add nothing to either.
    const QStringList diario = c.banco().diario;
    const QStringList papel = c.impressora().papel;
    MessageScript script;
    script.Expect(QStringLiteral("Item já cancelado!"), mtAlerta);
    EXPECT_FALSE(c.controle().CancelaItem(1));
    EXPECT_EQ(c.banco().diario, diario);
    EXPECT_EQ(c.impressora().papel, papel);
}

TEST(ControlePDV, DebtCheckFollowsClienteAtrasoNF)
{
    const QString debito = QStringLiteral("Cliente em Débito!");
    struct Caso {
        const char* regra;
        bool liberacao;
        bool resultado;
        QString mensagem;
    } casos[] = {
        {"0", false, true, {}},
        {"1", true, false, QStringLiteral("Não será possível gerar Receber para este Cliente! Cliente em Débito!")},
        {"2", false, true, debito},
        {"", true, true, debito},
        {"", false, false, debito},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.regra) + (k.liberacao ? " released" : " refused"));
        Controle c;
        c.params().ParaFat.ClienteAtrasoNF = QString::fromLatin1(k.regra);
        TRegistroDialogo senha(Dialogos::ConfereSenhaLiberacao, [&] { return k.liberacao; });
        {
            // Before the debt is set the check must pass without any message, whatever the rule.
            // The inner scope ends this empty script before the one for the real check begins.
            MessageScript semAtraso;
            EXPECT_TRUE(VerificaDebitoCliente()) << "a customer without overdue documents passes";
        }
        c.banco().clienteSemAtraso = false;
        MessageScript script;
        if (!k.mensagem.isEmpty())
            script.Expect(k.mensagem, mtAlerta);
        EXPECT_EQ(VerificaDebitoCliente(), k.resultado);
    }
}

TEST(ControlePDV, CreditLimitFollowsChecaLimiteCliente)
{
    struct Caso {
        const char* regra;
        bool cobre;
        bool liberacao;
        bool resultado;
    } casos[] = {
        {"N", false, false, true},  {"S", true, false, true},  {"S", false, true, true},
        {"S", false, false, false}, {"X", false, true, false}, {"X", true, false, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.regra) + (k.cobre ? " fits" : " exceeds") + (k.liberacao ? " released" : ""));
        Controle c;
        c.params().ParaFat.ChecaLimiteCliente = QString::fromLatin1(k.regra);
        c.banco().limiteCobre = k.cobre;
        TRegistroDialogo senha(Dialogos::ConfereSenhaLiberacao, [&] { return k.liberacao; });
        EXPECT_EQ(ConfereLimiteCredito(QStringLiteral("000001"), 100.0), k.resultado);
    }
}

// No dialog is registered here, so the request has nobody to grant it and must come back as a
// refusal.
TEST(ControlePDV, ReleaseIsRefusedUntilItsDialogIsRegistered)
{
    Controle c;
    EXPECT_FALSE(c.controle().SolicitaLiberacao());
}

TEST(ControlePDV, OrderCodeIsPerCouponOrPerMovementDay)
{
    Controle c;
    // Per coupon, the code is "01" followed by the coupon counter filled to six digits, so 41
    // gives 01000041. With AgruparVendas at "S" the counter drops out, and moving it on to 42 must
    // leave the code unchanged.
    c.impressora().coo = 41;
    const QString porCupom = c.controle().GetCodPedido();
    c.params().ParamEcf.AgruparVendas = QStringLiteral("S");
    const QString dia1 = c.controle().GetCodPedido();
    c.impressora().coo = 42;
    EXPECT_EQ(porCupom, QStringLiteral("01000041"));
    EXPECT_EQ(dia1, QStringLiteral("01150324"));
    EXPECT_EQ(c.controle().GetCodPedido(), dia1) << "one order per movement day";
}

TEST(ControlePDV, RegistraReducaoZWritesTheDayTotalsInOneTransaction)
{
    struct Caso {
        const char* nome;
        std::function<void(Controle&)> prepara;
        QStringList gravados; // committed
    } casos[] = {
        {"no reduction yet", [](Controle& c) { c.impressora().dataUltimaReducao.clear(); }, {}},
        {"already stored", [](Controle& c) { c.banco().reducaoGravada = true; }, {}},
        {"no day totals", [](Controle& c) { c.impressora().temDadosReducao = false; }, {}},
        {"three writes",
         [](Controle& c) { c.params().ParaLiv.EmiteMapaResumo = false; },
         {"GravaReducaoZ", "GravaDadosReducaoZ", "GravaEcfGeral"}},
        {"mapa-resumo skips the ECF summary", [](Controle&) {}, {"GravaReducaoZ", "GravaDadosReducaoZ"}},
        {"a refused write rolls back",
         [](Controle& c) {
             c.params().ParaLiv.EmiteMapaResumo = false;
             c.banco().gravacoesRecusadas << QStringLiteral("GravaEcfGeral");
         },
         {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Controle c;
        // Set before prepara runs, so that the first case can clear it again.
        c.impressora().dataUltimaReducao = QStringLiteral("14/03/24");
        k.prepara(c);
        c.controle().RegistraReducaoZ();
        // Compares the whole list, so a missing write, an extra one or a changed order fails the
        // case.
        EXPECT_EQ(c.banco().confirmados, k.gravados);
        EXPECT_FALSE(c.banco().transacaoAtiva);
        // Cases with nothing to write may open no transaction at all; the others must fit their
        // writes into a single one.
        EXPECT_LE(c.banco().Chamadas(QStringLiteral("IniciaTransacao")), 1);
    }
}

TEST(ControlePDV, RegistraReducaoZFailureIsShownOrOnlyLoggedAtStartUp)
{
    const QString texto =
        QStringLiteral("Erro ao tentar gravar os dados da Redução Z.\rFalha injetada em IniciaTransacao");
    {
        Controle c;
        c.impressora().dataUltimaReducao = QStringLiteral("14/03/24");
        c.banco().FalhaEm(QStringLiteral("IniciaTransacao"));
        MessageScript script;
        script.Expect(texto, mtAlerta);
        c.controle().RegistraReducaoZ();
    }
    Controle c;
    c.impressora().dataUltimaReducao = QStringLiteral("14/03/24");
    c.banco().FalhaEm(QStringLiteral("IniciaTransacao"));
    // An empty script: with the argument true the same failure must reach the log and show no
    // message.
    MessageScript nenhuma;
    c.controle().RegistraReducaoZ(true);
    EXPECT_TRUE(c.Log().contains(QStringLiteral("Erro ao tentar gravar os dados da Redução Z.")));
}

TEST(ControlePDV, CancellationOnPaperWhoseCommitFailsEndsTheProgram)
{
    Controle c;
    c.EnfileiraTres();
    c.Vende();
    // Selling the three items also commits, so the failure is aimed at the fourth commit, which
    // belongs to the cancellation.
    c.banco().FalhaEm(QStringLiteral("ConfirmaTransacao"), 4); // the three items took the first three
    MessageScript script;
    // Matched from its start only, as the text goes on after the part given here.
    script.ExpectMatching(QStringLiteral("^Erro ao cancelar o item.\rMotivo: Falha injetada em ConfirmaTransacao\r"
                                         "O item foi cancelado na impressora, mas o cancelamento não foi gravado"),
                          mtErro);
    // The printer cannot take the cancellation back, so the call reports success despite the
    // failed commit. Table and queue follow the paper, and the program is ended once because the
    // database alone disagrees.
    EXPECT_TRUE(c.controle().CancelaItem(2)) << "the item is cancelled on paper";
    EXPECT_TRUE(c.impressora().itens[1].cancelado);
    EXPECT_TRUE(c.banco().KbmItensVendidos().Linha(1).Cancelado);
    EXPECT_TRUE(c.ambiente.fila().GetItem(1)->GetCancelado());
    EXPECT_FALSE(c.banco().transacaoAtiva);
    EXPECT_EQ(c.encerramentos, 1) << "the start-up recovery must reconcile the coupon";
}
