// F12 of the closing over a fake screen, a scripted printer and a journaling database: the
// order of the recording and the printer's close, what a refusal or a failure leaves, the
// second F12, re-entry while the printer lets events run, and the TEF card that a failure
// forces to be cancelled.
#include "closing/TelaEncerramentoFalsa.h"
#include "closing/encerramento/FinalizaVenda.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/config/BloqueioEntradaUI.h"
#include "core/config/Contexto.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/AbastecimentosSelecionados.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/ClassTef.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"
#include "harness/TefRoteiro.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Expected in the tests where a card still pending is undone; the customer's slip for it has to be
// kept back.
const QString kReter = QStringLiteral("Transação não efetuada. Favor reter o cupom!");

// Fake database whose close, commit and cancellation can be steered by the tests. Overrides that
// skip the base version write the journal entry themselves, so a refusal leaves the same trace as
// a call that went through.
class BancoFechamento : public FakeDatabase {
public:
    // While true, the recording of the close answers false without throwing. It stays on until a
    // test clears it, unlike a failure set with FalhaEm, which throws.
    bool recusaFinalizacao = false;
    // How many of the next commits throw before one reaches the base class.
    int falhasConfirmacao = 0;

    bool FinalizaCupomBanco() override
    {
        if (!recusaFinalizacao)
            return FakeDatabase::FinalizaCupomBanco();
        // The base method is not reached on this path, so the entry is written here; otherwise the
        // expected journals would lack the refused attempt.
        diario << QStringLiteral("FinalizaCupomBanco()");
        return false;
    }
    void ConfirmaTransacao(int transacao) override
    {
        if (falhasConfirmacao == 0)
            return FakeDatabase::ConfirmaTransacao(transacao);
        // Counted down before the throw, so a retry sees the new number: with 1 the first commit
        // fails and the second passes, with 2 both fail.
        --falhasConfirmacao;
        // The failed attempt is journaled too, which is how a test tells one commit from a commit
        // and its retry.
        diario << QStringLiteral("ConfirmaTransacao(%1)").arg(transacao);
        throw ErroBancoDados(QStringLiteral("disco cheio"));
    }
    // Succeeds without touching any data, so a cancellation that fails in these tests fails at the
    // printer.
    bool CancelaCupomAtual() override
    {
        diario << QStringLiteral("CancelaCupomAtual()");
        return true;
    }
    // Both arguments go into the journal, so a test can check that the card removed is the one of
    // this coupon.
    void CancelaCartaoCupom(const QString& cupom, const QString& identificacao) override
    {
        diario << QStringLiteral("CancelaCartaoCupom(%1, %2)").arg(cupom, identificacao);
    }
};

// Writes its calls into the database's journal, so one list shows the order of both.
class ImpressoraDiario : public ScriptedPrinter {
public:
    // Not owned. Cena points it at the database's journal before the first F12; the drawer, the
    // close and the cancellation write through it without a null check.
    QStringList* diario = nullptr;
    std::function<void()> aoFechar; // runs inside the close, as a driver that lets events run
    // The lines of the last receivable voucher, kept so that a test can read which customer was
    // printed.
    QStringList vinculadoReceber;

    bool AbreGaveta() override
    {
        *diario << QStringLiteral("AbreGaveta()");
        return true;
    }
    // Journals the value vinculadosAposCupom has at the moment of the close: true tells the
    // printer that vouchers follow the coupon. The entry comes before the hook and before the
    // scripted result, so a refused or throwing close appears in the journal as well.
    bool FechaCupom() override
    {
        *diario << QStringLiteral("FechaCupom(%1)").arg(vinculadosAposCupom ? "true" : "false");
        if (aoFechar)
            aoFechar();
        // The base class applies what the test scripted with Recusa or Lanca and counts the call
        // for Chamadas.
        return ScriptedPrinter::FechaCupom();
    }
    bool CancelaCupom() override
    {
        *diario << QStringLiteral("CancelaCupom()");
        return ScriptedPrinter::CancelaCupom();
    }
    // Accepts the voucher without calling the base class or journaling; what the tests see in the
    // journal around it is just the transaction.
    bool ImprimeVinculadoReceber(const QStringList& linhas) override
    {
        vinculadoReceber = linhas;
        return true;
    }
};

// Its network refuses the sale of products it had validated.
class CartaoRecusado : public TCartaoNovartis {
public:
    // False until the sale is sent, so the refusal becomes visible only after EnviaVenda has run.
    bool recusada = false;
    int limpezas = 0;

    bool TransacaoAtiva() const override { return true; }
    bool TransacaoEmAndamento() const override { return true; }
    // Records the refusal before answering false, so that VendaRecusada can tell a refused sale
    // from other failures to send.
    bool EnviaVenda(TColProdutos&) override
    {
        recusada = true;
        return false;
    }
    bool VendaRecusada() const override { return recusada; }
    // Forgets the refusal, so the next sale does not start refused, and counts the calls for the
    // test.
    void LimpaTransacao() override
    {
        recusada = false;
        ++limpezas;
    }
};

// One sale at its F12: 100,00 with a final discount of 10,00, paid with 150,00 in cash.
class Cena {
public:
    // Builds the till with one item sold and its coupon open. LOG=SIM is inserted right after the
    // section header of the default settings because one test reads the log file. Amounts on the
    // screen are in cents: 10000 less 1000 leaves 90,00 to pay, so 15000 in cash gives 60,00 of
    // change.
    Cena()
        : env(SaleEnvironment::DefaultIni().replace("[LOCALCONFIG]\n", "[LOCALCONFIG]\nLOG=SIM\n"),
              std::make_unique<ImpressoraDiario>())
    {
        // Has to come before the next line: banco() casts the installed data module to this class,
        // and the printer keeps the address of its journal.
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoFechamento>());
        impressora().diario = &banco().diario;
        // The printer and the till each hold their own mark of an open coupon; both are set so
        // that they agree when F12 starts.
        impressora().cupomAbertoNaImpressora = true;
        // The coupon number that appears as 000042 in the messages and in the card's cancellation.
        impressora().coo = 42;
        env.controle().SetCupomAberto(true);
        env.Enfileira(QStringLiteral("1"), 1, 100.0);
        ClosingModel::Valores& v = tela.modelo.valores;
        v.totalPagar = 10000;
        v.descAcreFinal = -1000;
        v.dinheiro = 15000;
        // The receiver captures this scene, so it must not outlive it; the destructor puts the
        // previous one back.
        anterior = DefineReceptorStatus([this](int codigo) { status << codigo; });
    }
    ~Cena() { DefineReceptorStatus(anterior); }

    // The cast holds because the constructor installed this class; a test that installs another
    // data module could not use it.
    BancoFechamento& banco() { return static_cast<BancoFechamento&>(*DmPdvFisc()); }
    ImpressoraDiario& impressora() { return static_cast<ImpressoraDiario&>(*ImpressoraFiscal()); }
    // Fetched anew at each call, because DefineEncerramento replaces the record and a reference
    // taken earlier would point to the old one.
    TEncerramento& enc() { return *ImpressoraFiscal()->Encerramento(); }
    // Each press builds a new TFinalizaVenda on the same screen, so whatever blocks or allows a
    // second F12 has to be kept outside that object.
    bool F12() { return TFinalizaVenda(tela).Executa(); }
    // F12 with the one message it must show.
    bool F12Mostrando(const QString& texto, int tipo)
    {
        // Lives just for this one F12, so the expected message cannot be satisfied by a later
        // press.
        MessageScript mensagens;
        mensagens.Expect(texto, tipo);
        return F12();
    }

    // Turns the sale into one paid by an approved card that still waits for its confirmation. The
    // closing record is replaced before the card is added, since a card put into the old record
    // would be lost. The returned reference is to an object the context owns.
    TefRoteiro& InstalaTefComCartao()
    {
        auto tef = std::make_unique<TefRoteiro>();
        // The TEF writes into the database's journal as well, so the undoing of the card can be
        // placed among the transactions.
        tef->diarioComum = &banco().diario;
        tef->pendente = true;
        tef->Cupom = QStringLiteral("000042");
        // Taken before the move; moving the unique_ptr hands over ownership and leaves the object
        // at the same address.
        TefRoteiro& referencia = *tef;
        Contexto().InstalaTef(std::move(tef));
        ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        auto cartao = std::make_unique<TCartao>();
        // The identification and the transaction number come back in the journals as
        // CancelaCartaoCupom(000042, ID77) and NaoConfirma(7).
        cartao->SetIdentificacao(QStringLiteral("ID77"));
        cartao->SetNumeroTransacao(7);
        cartao->SetVlrConvenio(100.0);
        enc().GetCartoes()->Add(std::move(cartao));
        // The whole 90,00 due, 10000 less the discount of 1000, moves from cash to card, so there
        // is no change.
        tela.modelo.valores.dinheiro = 0;
        tela.modelo.valores.cartao = 9000;
        return referencia;
    }

    // Declared first and therefore destroyed last, after the screen and the list of status codes.
    SaleEnvironment env;
    TelaFalsa tela;
    // The status codes in the order they were reported while this scene was alive.
    QList<int> status;
    // The receiver found at the start, put back by the destructor.
    ReceptorStatus anterior;
};

// A successful close: the drawer opens before the transaction starts, and the commit comes only
// after the printer has accepted, so the database never holds a close the printer refused.
TEST(Finalizacao, GavetaAntesDeGravarEUmaTransacaoAteOFechamentoDaImpressora)
{
    Cena c;
    c.env.params().LocalConfig.ABRIRGAVETA = QStringLiteral("S");
    // Set on purpose, so that the check after F12 shows that a finished close releases it.
    c.env.controle().SetTravaEncerramento(true);
    // A sold fuel item and two fuellings still picked in the waiting room.
    c.env.fila().GetItem(0)->SetAbastecimento(std::make_unique<TAbastecimento>());
    // Makes the sold fuel item the current one; it is counted along with the two picked fuellings,
    // which gives the 3 asserted below.
    c.env.controle().SetIndiceItem(1);
    AbastecimentosSelecionados().Add(std::make_unique<TAbastecimento>());
    AbastecimentosSelecionados().Add(std::make_unique<TAbastecimento>());
    ASSERT_EQ(ContaAbastecimentosSelecionados(), 3);

    ASSERT_TRUE(c.F12());

    // One pair of begin and commit encloses both the recording and the printer's close. The false
    // says that no vouchers follow.
    EXPECT_EQ(c.banco().diario, (QStringList{"AbreGaveta()", "IniciaTransacao(1)", "FinalizaCupomBanco()",
                                             "FechaCupom(false)", "ConfirmaTransacao(1)"}));
    // Names the work that really reached a commit, which the journal of calls alone does not
    // prove.
    EXPECT_EQ(c.banco().confirmados, QStringList{"fechamento"});
    EXPECT_EQ(c.status, (QList<int>{28, 20, 29}));
    EXPECT_FALSE(c.env.controle().GetCupomAberto());
    EXPECT_FALSE(c.env.controle().GetTravaEncerramento());
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 2) << "the closed coupon's item counts no more";
    EXPECT_EQ(c.tela.fechamentos, 1);
    EXPECT_DOUBLE_EQ(c.enc().GetVlrDinheiro(), 150.0);
    // 150,00 received less the 90,00 due after the discount.
    EXPECT_DOUBLE_EQ(c.enc().GetVlrTroco(), 60.0);
    // The sign of the adjustment moves into its type: -1000 cents on the screen becomes "D" with a
    // positive 10,00 in the record.
    EXPECT_EQ(c.enc().GetTipoAjuste(), "D");
    EXPECT_DOUBLE_EQ(c.enc().GetVlrAjuste(), 10.0);
    EXPECT_EQ(c.enc().GetObservacao(), "ENTREGAR A TARDE");
}

// One way for the close to go wrong, with the journal it must leave. The same steps run for each
// row, so a new failure needs only a new entry in the table.
struct Recusa {
    const char* nome;
    // Runs on the fakes of a fresh scene, before the first F12.
    std::function<void(BancoFechamento&, ImpressoraDiario&)> prepara;
    QStringList diario;
    QString mensagem; // empty: the refusing party showed its own
};

// Covers a refusal, which answers false, and a failure, which throws, on the database's side and
// on the printer's. Each must roll back and leave the sale ready for another F12.
TEST(Finalizacao, RecusaOuFalhaDesfazTudoEOSegundoF12GravaUmaVez)
{
    // When the database is the one that stops, FechaCupom is missing from the journal: the printer
    // is not asked to close a coupon that could not be recorded.
    const Recusa casos[] = {
        {"impressora recusa o fechamento",
         [](BancoFechamento&, ImpressoraDiario& i) { i.Recusa("FechaCupom"); },
         {"IniciaTransacao(1)", "FinalizaCupomBanco()", "FechaCupom(false)", "DesfazTransacao(1)"},
         {}},
        {"banco recusa o fechamento",
         [](BancoFechamento& b, ImpressoraDiario&) { b.recusaFinalizacao = true; },
         {"IniciaTransacao(1)", "FinalizaCupomBanco()", "DesfazTransacao(1)"},
         {}},
        {"banco falha no fechamento",
         [](BancoFechamento& b, ImpressoraDiario&) { b.FalhaEm("FinalizaCupomBanco"); },
         {"IniciaTransacao(1)", "FinalizaCupomBanco()", "DesfazTransacao(1)"},
         "Não consegui finalizar o cupom\rMotivo: Falha injetada em FinalizaCupomBanco"},
        {"impressora falha no fechamento",
         [](BancoFechamento&, ImpressoraDiario& i) { i.Lanca("FechaCupom"); },
         {"IniciaTransacao(1)", "FinalizaCupomBanco()", "FechaCupom(false)", "DesfazTransacao(1)"},
         "Não consegui finalizar o cupom\rMotivo: Falha injetada na impressora em FechaCupom"},
    };
    for (const Recusa& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Cena c;
        caso.prepara(c.banco(), c.impressora());
        // A copy, not a reference, since the point is to compare the amounts after the failed F12
        // with those typed before it.
        const ClosingModel::Valores antes = c.tela.modelo.valores;
        {
            // The script ends with this block, before the second F12, which is to succeed without
            // a message.
            MessageScript mensagens;
            if (!caso.mensagem.isEmpty())
                mensagens.Expect(caso.mensagem, mtErro);
            EXPECT_FALSE(c.F12());
        }
        EXPECT_EQ(c.banco().diario, caso.diario);
        EXPECT_TRUE(c.banco().confirmados.isEmpty());
        EXPECT_TRUE(c.env.controle().GetCupomAberto());
        EXPECT_EQ(c.tela.fechamentos, 0);
        // The amounts typed by the cashier must survive, or the second F12 would record a
        // different payment.
        EXPECT_EQ(c.tela.modelo.valores.dinheiro, antes.dinheiro);
        EXPECT_EQ(c.tela.modelo.valores.descAcreFinal, antes.descAcreFinal);

        // Only this switch has to be reset. What was set with Recusa, Lanca or FalhaEm strikes
        // once and is used up by the first F12.
        c.banco().recusaFinalizacao = false;
        // Cleared so that the count of commits below covers the second press alone; confirmados is
        // not cleared and so proves one recorded close over both presses.
        c.banco().diario.clear();
        EXPECT_TRUE(c.F12());
        EXPECT_EQ(c.banco().Chamadas("ConfirmaTransacao"), 1);
        EXPECT_EQ(c.banco().confirmados, QStringList{"fechamento"});
        EXPECT_FALSE(c.env.controle().GetCupomAberto());
    }
}

TEST(Finalizacao, SegundaEntradaEnquantoAImpressoraDeixaEventosCorrerNaoFazNada)
{
    Cena c;
    // These two start as true and the third as false, so the checks also fail if the hook never
    // ran.
    bool segunda = true;
    bool outra = true;
    bool bloqueada = false;
    // Runs within the printer's close, while the outer F12 is still waiting for it. Without the
    // guard the inner F12 could reach the close again and call this hook once more.
    c.impressora().aoFechar = [&] {
        segunda = c.F12();
        // A second screen with its own finaliser is refused too, so the guard belongs to the till
        // and not to one window.
        TelaFalsa outraTela;
        outra = TFinalizaVenda(outraTela).Executa();
        bloqueada = EntradaBloqueada() && OperacaoEmAndamento();
    };
    ASSERT_TRUE(c.F12());
    EXPECT_FALSE(segunda);
    EXPECT_FALSE(outra);
    EXPECT_TRUE(bloqueada) << "input blocked and the busy guard held while the printer closes";
    // The block must end with the operation, or the till would take no more keys.
    EXPECT_FALSE(EntradaBloqueada());
    EXPECT_EQ(c.impressora().Chamadas("FechaCupom"), 1);
    EXPECT_EQ(c.banco().Chamadas("FinalizaCupomBanco"), 1);
    EXPECT_EQ(c.banco().confirmacoes, 1);
}

// The paper is already closed when the commit throws, so the commit alone is repeated: the journal
// shows neither a rollback nor a second FechaCupom.
TEST(Finalizacao, GravacaoQueFalhaDepoisDoFechamentoTentaDeNovoUmaVez)
{
    Cena c;
    c.banco().falhasConfirmacao = 1;
    ASSERT_TRUE(c.F12());
    EXPECT_EQ(c.banco().diario, (QStringList{"IniciaTransacao(1)", "FinalizaCupomBanco()", "FechaCupom(false)",
                                             "ConfirmaTransacao(1)", "ConfirmaTransacao(1)"}));
    EXPECT_EQ(c.banco().confirmados, QStringList{"fechamento"});
    EXPECT_FALSE(c.env.controle().GetCupomAberto());
}

// With the paper closed and both commits failed, the coupon can be neither cancelled nor finalised
// again. F12 answers false, yet the screen closes, and the till remembers that a coupon is
// unrecorded.
TEST(Finalizacao, GravacaoQueFalhaDuasVezesAvisaRegistraENaoOfereceOutroF12)
{
    Cena c;
    // The pending card is there to show that this failure does not take the path that undoes
    // cards, as failures before the printer's close do.
    TefRoteiro& tef = c.InstalaTefComCartao();
    c.banco().falhasConfirmacao = 2;
    EXPECT_FALSE(c.F12Mostrando("O cupom 000042 foi encerrado na impressora, mas não foi gravado no banco de dados.\r"
                                "O caixa o gravará sozinho assim que o banco de dados voltar, sem que nada precise "
                                "ser teclado; até lá nada pode ser vendido.\rMotivo: disco cheio",
                                mtErro));
    EXPECT_TRUE(c.banco().confirmados.isEmpty());
    // The rollback comes after the second failed commit, so no transaction is left open.
    EXPECT_EQ(c.banco().desfeitas, 1);
    EXPECT_TRUE(tef.pendente) << "a coupon closed on paper is not cancelled";
    EXPECT_EQ(c.tela.fechamentos, 1);
    EXPECT_TRUE(c.env.pasta.ReadBytes("VORPANEECF.LOG").contains("gravado no banco de dados: disco cheio"));
    // Asked of the class rather than of an object, because the finaliser that failed is already
    // gone.
    EXPECT_TRUE(TFinalizaVenda::CupomNaoGravado());

    c.banco().diario.clear();
    // Expects nothing: the second F12 must stop without a message and, as the empty journal shows,
    // without a transaction.
    MessageScript nenhuma;
    EXPECT_FALSE(c.F12());
    EXPECT_TRUE(c.banco().diario.isEmpty());

    // Starting the next sale is what clears the mark.
    c.env.controle().NovaVenda();
    EXPECT_FALSE(TFinalizaVenda::CupomNaoGravado()) << "the next sale may be finalised";
}

TEST(Finalizacao, PerguntaDoVinculadoAReceberAntesDoFechamento)
{
    struct Caso {
        const char* nome;
        int resposta; // 0: no question
        bool comCartao;
        // The expected entry of the close; its argument is true when a voucher will follow, be it
        // the customer's choice or the card's.
        const char* fechamento;
    };
    const Caso casos[] = {
        {"Não fecha sem vinculados", mrNao, false, "FechaCupom(false)"},
        {"Sim avisa a impressora", mrSim, false, "FechaCupom(true)"},
        {"com cartão nem pergunta", 0, true, "FechaCupom(true)"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Cena c;
        // With 2 the till asks first; the next test uses 1 and gets the voucher without scripting
        // an answer.
        c.env.params().ParamEcf.CondImpCupomVinculado = 2;
        ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        c.enc().GetReceber()->SetValor(100.0);
        // The question speaks of generated instalments, so they must exist before F12.
        c.enc().GetReceber()->GeraParcelas(QDate(2024, 3, 15));
        if (caso.comCartao)
            c.enc().GetCartoes()->Add(std::make_unique<TCartao>());
        // Drops the discount and the cash set by Cena, so the whole 100,00 is receivable.
        c.tela.modelo.valores = {};
        c.tela.modelo.valores.totalPagar = 10000;
        c.tela.modelo.valores.receber = 10000;
        // Stands in for the cashier and notes the question in the shared journal, which shows it
        // falling between the recording and the printer's close.
        PresenterGuard pergunta([&](const QString& texto, int tipo, int botoes) {
            EXPECT_EQ(texto, "Deseja imprimir um Cupom Não Fiscal Vinculado com as\r"
                             "Parcelas a Receber Geradas para este Cliente?");
            EXPECT_EQ(tipo, mtAlerta);
            EXPECT_EQ(botoes, mbSimNao);
            c.banco().diario << QStringLiteral("Pergunta");
            return caso.resposta;
        });
        ASSERT_TRUE(c.F12());
        // Built up by case. For the answer no it ends as begin, FinalizaCupomBanco, Pergunta,
        // FechaCupom(false), commit; a yes changes the argument to true and adds the voucher's own
        // transaction after the commit.
        QStringList esperado{"IniciaTransacao(1)", "FinalizaCupomBanco()"};
        if (caso.resposta)
            esperado << "Pergunta";
        esperado << caso.fechamento << "ConfirmaTransacao(1)";
        // The receivable voucher is printed in a transaction level of its own; this printer
        // issues no document for it, so no row is written.
        const QStringList vinculadoReceber{"IniciaTransacao(1)", "ConfirmaTransacao(1)"};
        if (caso.resposta == mrSim)
            esperado << vinculadoReceber;
        // The card's voucher takes number 43, the one after the coupon's 42, and the receivable
        // voucher follows it although no question was asked.
        if (caso.comCartao) // the card's voucher follows the commit, recorded in its own transaction
            esperado << "IniciaTransacao(1)"
                     << "GravaDocumentoEmitido(CC, 43)"
                     << "ConfirmaTransacao(1)" << vinculadoReceber;
        EXPECT_EQ(c.banco().diario, esperado);
    }
}

// The receivable voucher of a fuel station's sale by contract shows the customer as the
// register holds it now; any other sale prints the closing's customer.
TEST(Finalizacao, VinculadoAReceberDaVendaPorContratoComOClienteDoCadastro)
{
    for (const bool contrato : {false, true}) {
        SCOPED_TRACE(contrato ? "contrato" : "sem contrato");
        Cena c;
        c.env.params().ParamEcf.CondImpCupomVinculado = 1;
        // The same code as the sale's customer but another name, so the printed name tells which
        // source was used.
        c.banco().clientes.insert(QStringLiteral("00000050"), [](TCliente& cliente) {
            cliente.SetCodCliente(QStringLiteral("00000050"));
            cliente.SetNome(QStringLiteral("TRANSPORTES DO CADASTRO"));
        });
        ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        c.enc().GetCliente()->SetCodCliente(QStringLiteral("00000050"));
        c.enc().GetCliente()->SetNome(QStringLiteral("TRANSPORTES DA VENDA"));
        c.enc().GetReceber()->SetValor(100.0);
        c.enc().GetReceber()->GeraParcelas(QDate(2024, 3, 15));
        c.tela.vendaContrato = contrato;
        c.tela.modelo.valores = {};
        c.tela.modelo.valores.totalPagar = 10000;
        c.tela.modelo.valores.receber = 10000;
        ASSERT_TRUE(c.F12());
        ASSERT_FALSE(c.impressora().vinculadoReceber.isEmpty());
        // The second line of the voucher carries the customer; it is trimmed because only the text
        // matters here, not its padding.
        EXPECT_EQ(
            c.impressora().vinculadoReceber.at(1).trimmed(),
            QStringLiteral("Cliente....: 00000050-")
                + (contrato ? QStringLiteral("TRANSPORTES DO CADASTRO") : QStringLiteral("TRANSPORTES DA VENDA")));
    }
}

// Its client cannot finish the validation of the sale's products.
class CartaoSemValidacao : public TCartaoNovartis {
public:
    // Active, so that F12 has a validation to finish; the false below then stops it.
    bool TransacaoAtiva() const override { return true; }
    bool FinalizaValidacao() override { return false; }
};

// Whatever stops F12 before the printer closes the coupon leaves an approved card the
// customer will not pay with: it is undone and the coupon cancelled.
TEST(Finalizacao, F12ParadoAntesDaGravacaoCancelaOCartaoAprovadoEOCupom)
{
    // The three stops lie before the recording: a refused closing rule, Esc in the media question,
    // and a benefit card that cannot finish its validation.
    enum class Parada { Regra, EscNaMidia, CartaoBeneficio };
    struct Caso {
        const char* nome;
        Parada parada;
    };
    for (const Caso& caso : {Caso{"regra recusada", Parada::Regra}, Caso{"Esc na mídia", Parada::EscNaMidia},
                             Caso{"cartão benefício sem validação", Parada::CartaoBeneficio}}) {
        SCOPED_TRACE(caso.nome);
        // Replaces the media question for this case; the answer false plays the cashier pressing
        // Esc.
        TRegistroDialogo midia(DialogosFechamento::PerguntaMidia,
                               [&caso] { return caso.parada != Parada::EscNaMidia; });
        Cena c;
        TefRoteiro& tef = c.InstalaTefComCartao();
        c.tela.regrasAceitas = caso.parada != Parada::Regra;
        if (caso.parada == Parada::CartaoBeneficio)
            c.env.controle().DefineCartaoNovartis(std::make_unique<CartaoSemValidacao>());
        {
            // The order matters: the rule's own message comes first, then the one about the card.
            // The other two stops show just the second.
            MessageScript mensagens;
            if (caso.parada == Parada::Regra)
                mensagens.Expect(kRegra, mtAlerta);
            mensagens.Expect(kReter, mtInformacao);
            EXPECT_FALSE(c.F12());
        }
        // There is no DesfazTransacao, since nothing had been started. The card is undone before
        // the transaction opens, and the printer's cancellation comes before the commit.
        EXPECT_EQ(c.banco().diario,
                  (QStringList{"NaoConfirma(7)", "IniciaTransacao(1)", "CancelaCupomAtual()",
                               "CancelaCartaoCupom(000042, ID77)", "CancelaCupom()", "ConfirmaTransacao(1)"}));
        EXPECT_FALSE(tef.pendente);
        EXPECT_FALSE(c.env.controle().GetCupomAberto());
        EXPECT_EQ(c.tela.limpezas, 1);
        EXPECT_EQ(c.tela.fechamentos, 1);
    }
}

// With no card waiting for its confirmation a refused rule only shows its message.
TEST(Finalizacao, RegraRecusadaSemCartaoPendenteNaoCancelaNada)
{
    Cena c;
    c.tela.regrasAceitas = false;
    EXPECT_FALSE(c.F12Mostrando(kRegra, mtAlerta));
    // No transaction, no cancellation: the cashier can correct the closing and press F12 again on
    // the same open coupon.
    EXPECT_TRUE(c.banco().diario.isEmpty()) << c.banco().diario.join(' ').toStdString();
    EXPECT_TRUE(c.env.controle().GetCupomAberto());
    EXPECT_EQ(c.tela.fechamentos, 0);
}

// The failed recording is rolled back completely before the cancellation begins its own
// transaction; sharing one would lose the cancellation with the rollback.
TEST(Finalizacao, FalhaNoFechamentoComCartaoPendenteCancelaOCupomEmTransacaoPropria)
{
    Cena c;
    c.InstalaTefComCartao();
    c.banco().recusaFinalizacao = true;
    EXPECT_FALSE(c.F12Mostrando(kReter, mtInformacao));
    EXPECT_EQ(c.banco().diario,
              (QStringList{"IniciaTransacao(1)", "FinalizaCupomBanco()", "DesfazTransacao(1)", "NaoConfirma(7)",
                           "IniciaTransacao(1)", "CancelaCupomAtual()", "CancelaCartaoCupom(000042, ID77)",
                           "CancelaCupom()", "ConfirmaTransacao(1)"}));
    EXPECT_TRUE(c.status.contains(39));
    EXPECT_FALSE(c.env.controle().GetCupomAberto());
    EXPECT_EQ(c.tela.limpezas, 1);
    EXPECT_EQ(c.tela.fechamentos, 1);
}

TEST(Finalizacao, CancelamentoQueFalhaPerguntaSeTentaDeNovo)
{
    const QString pergunta = QStringLiteral("Não foi possível cancelar o cupom.\rTentar novamente?");
    for (const int resposta : {mrSim, mrNao}) {
        SCOPED_TRACE(resposta == mrSim ? "Sim tenta de novo" : "Não deixa o cupom aberto");
        Cena c;
        c.InstalaTefComCartao();
        c.banco().recusaFinalizacao = true;
        // Refuses once. Answering yes therefore succeeds on the second try, while no leaves the
        // coupon as the refusal left it.
        c.impressora().Recusa("CancelaCupom");
        {
            MessageScript mensagens;
            mensagens.Expect(kReter, mtInformacao).Expect(pergunta, mtConfirmacao, mbSimNao, resposta);
            EXPECT_FALSE(c.F12());
        }
        EXPECT_EQ(c.impressora().Chamadas("CancelaCupom"), resposta == mrSim ? 2 : 1);
        EXPECT_EQ(c.env.controle().GetCupomAberto(), resposta == mrNao);
        // The refused recording commits nothing, so the one commit after a yes is that of the
        // cancellation.
        EXPECT_EQ(c.banco().confirmacoes, resposta == mrSim ? 1 : 0);
        // The screen closes with either answer, even when the coupon is still open.
        EXPECT_EQ(c.tela.fechamentos, 1);
    }
}

// The sale's agreement has the code set as the pharmacy's, 77, while its programme is off, so
// there is no authorisation. F12 stops before any transaction and keeps the coupon open for
// another try.
TEST(Finalizacao, ConvenioDaFarmaciaSemAutorizacaoNaoGravaNada)
{
    Cena c;
    c.env.params().ParaCad.ConvenioFarmacia = QStringLiteral("77"); // the programme is off
    ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
    auto convenio = std::make_unique<TConvenio>();
    convenio->SetCodConvenio(QStringLiteral("77"));
    c.enc().GetConvenios()->Add(std::move(convenio));
    EXPECT_FALSE(c.F12Mostrando("Não foi autorizada a Impressão do Cupom Vinculado. A venda não será finalizada.\r"
                                "Por favor, tente novamente clicando em \"Finalizar\" ou cancele o cupom.",
                                mtInformacao));
    EXPECT_TRUE(c.banco().diario.isEmpty());
    EXPECT_EQ(c.status, QList<int>{20});
    EXPECT_TRUE(c.env.controle().GetCupomAberto());
}

// The benefit card's agreement code left unset is looked up to an agreement without a code;
// with no pharmacy agreement set either, that agreement is not the programme's.
TEST(Finalizacao, ConvenioSemCodigoNaoPassaPeloDaFarmaciaNaoConfigurado)
{
    Cena c;
    // The programme is on here, so it is the agreement that must fail to match, not the switch.
    c.env.params().ParaCad.ControlaFarmaciaPopular = true;
    c.env.params().ParaCad.ConvenioFarmacia.clear();
    ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
    auto convenio = std::make_unique<TConvenio>();
    convenio->SetVlrConvenio(4.49);
    c.enc().GetConvenios()->Add(std::move(convenio));
    ASSERT_TRUE(c.F12());
    EXPECT_EQ(c.banco().confirmados, QStringList{"fechamento"});
    EXPECT_FALSE(c.env.controle().GetCupomAberto());
    // The 4,49 of the agreement must not be counted as the programme's value.
    EXPECT_DOUBLE_EQ(c.enc().GetVlrFarmaciaPopular(), 0.0);
}

TEST(Finalizacao, VendaRecusadaPeloCartaoBeneficioCancelaOCupomEPreparaAProxima)
{
    Cena c;
    auto cartao = std::make_unique<CartaoRecusado>();
    // Kept before ownership moves to the till's control, to read the count of cleanings
    // afterwards.
    CartaoRecusado& beneficio = *cartao;
    c.env.controle().DefineCartaoNovartis(std::move(cartao));
    EXPECT_FALSE(c.F12Mostrando("Transação recusada. O cumpom será cancelado!", mtAlerta));
    // The card network is asked before the recording, so FinalizaCupomBanco does not appear. With
    // no TEF card in this scene, no card is undone either.
    EXPECT_EQ(c.banco().diario,
              (QStringList{"IniciaTransacao(1)", "CancelaCupomAtual()", "CancelaCupom()", "ConfirmaTransacao(1)"}));
    EXPECT_FALSE(c.env.controle().GetCupomAberto());
    EXPECT_EQ(c.env.fila().NumeroItens(), 0) << "the next sale was prepared";
    EXPECT_GE(beneficio.limpezas, 2);
    EXPECT_EQ(c.tela.fechamentos, 1);
}

// Fails in the export of the sale, a step that runs after the commit.
class ControleSemExportacao : public TControlePDV {
public:
    void GravaExportacaoVenda(const QString&) override { throw std::runtime_error("pasta de exportação sumiu"); }
};

TEST(Finalizacao, FalhaDepoisDaGravacaoNaoDesfazNemDeixaOCupomAberto)
{
    Cena c;
    // Replaces the control that Cena prepared. The open coupon has to be marked again on the new
    // one, and the checks below ask ControlePDV() instead of the environment.
    Contexto().InstalaControlePDV(std::make_unique<ControleSemExportacao>());
    ControlePDV()->SetCupomAberto(true);
    // The error is shown but the answer stays true: the sale is committed and printed, and a false
    // would invite a second F12.
    EXPECT_TRUE(c.F12Mostrando("pasta de exportação sumiu", mtErro));
    EXPECT_EQ(c.banco().confirmados, QStringList{"fechamento"});
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(c.tela.fechamentos, 1);
}

} // namespace
