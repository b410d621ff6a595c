// The card dialog over a fake database and the scripted TEF: the surcharge of a network's
// instalment rule, the debit-only payment form, a recording that fails after approval,
// the preset network's single start, the benefit card, several cards on one coupon and
// leaving after an approved card.
#include "closing/kit/PaymentContext.h"
#include "closing/pagamentos/forms/EncCartao.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classFormaPagto.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "harness/TefRoteiro.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Filled by position in the fixture, so the field order matters: {2, 3, 0.35, false} reads as
// bandeira 2, three instalments, index 0.35 and not debit.
struct Rede {
    int bandeira;
    int parcelas;
    // Factor per instalment: 3 x 0.35 = 1.05 turns 100,00 into the 105,00 the surcharge test
    // expects. A network with 0.0 must show no surcharge, not a total of zero.
    double indice;
    bool debito;
};

// Imitates a transaction: a card row waits in pendentes_ and reaches gravados at
// ConfirmaTransacao. A test that reads gravados therefore proves the commit and not just the call
// that wrote the row.
class BancoCartoes : public FakeDatabase {
public:
    QMap<QString, Rede> redes;
    QStringList gravados; // "document key|identification|value" per committed row
    // Makes the next card row throw, which stands for a database that fails after the TEF has
    // approved.
    bool falhaGravacao = false;
    // Counts the request numbers handed out, so a test can prove that a refused network used none.
    int identificadores = 0;

    // Builds a new card on each call and hands it to the caller, so changes the dialog makes to it
    // never reach redes. An unknown code gives nullptr.
    std::unique_ptr<TCartao> BuscaCartao(const QString& codigo) override
    {
        if (!redes.contains(codigo))
            return nullptr;
        const Rede r = redes.value(codigo);
        auto c = std::make_unique<TCartao>();
        c->SetCodConvenio(codigo);
        c->SetNome(QStringLiteral("REDE ") + codigo);
        c->SetBandeira(r.bandeira);
        c->SetNumeroParcelas(r.parcelas);
        c->SetIndice(r.indice);
        c->SetCartaoDebito(r.debito);
        c->SetDiaVencimento(10);
        return c;
    }
    void GeraIdentificadorTef(QString& identificador) override
    {
        // The two tens are the field width and the number base. The counter rises before it is
        // formatted, so the first number is 0000000001.
        identificador = QStringLiteral("%1").arg(++identificadores, 10, 10, QLatin1Char('0'));
    }
    void GravaCartaoCupom(TCartao& cartao, const QString&) override
    {
        // Throws before the row joins pendentes_, so a failed write leaves nothing that a later
        // commit could pick up. The exception's text is what the operator's message shows after
        // "Motivo:".
        if (falhaGravacao)
            throw std::runtime_error("violação de chave");
        pendentes_ << QStringLiteral("%1|%2|%3")
                          .arg(cartao.GetDocumento(), cartao.GetIdentificacao())
                          .arg(cartao.GetVlrConvenio(), 0, 'f', 2);
    }
    void IniciaTransacao(int) override { pendentes_.clear(); }
    void ConfirmaTransacao(int) override
    {
        // Appends instead of replacing, because each card is committed in a transaction of its own
        // and a sale with two cards must show both rows here.
        gravados << pendentes_;
        pendentes_.clear();
    }
    void DesfazTransacao(int) override { pendentes_.clear(); }

private:
    QStringList pendentes_;
};

// The payment screen behind the dialog, reduced to the one call these tests watch,
// finishRestInCash. The amount to pay does not come from remaining() but from the argument of
// InformaCartoes.
class ContextoCartao : public PaymentContext {
public:
    int finalizacoes = 0;
    // Answer of finishRestInCash: true says the coupon closed and the dialog may empty the card
    // list, false says it is still open and the approved cards must stay.
    bool fecha = true;
    qint64 remaining() const override { return 0; }
    void addTicket(qint64) override {}
    void recalc() override {}
    void finishSale() override {}
    bool finishRestInCash(const QString&) override
    {
        ++finalizacoes;
        return fecha;
    }
};

// Stands in for the benefit card's client: keeps what it was sent and approves at once. The
// network name it leaves in OperadorPagamento is the one the recorded card must carry afterwards.
class Beneficio : public TCartaoNovartis {
public:
    QStringList pagamentos;
    bool PagamentoCartao(const QString& cupom, const QString& valor, const QString& estabelecimento) override
    {
        pagamentos << cupom + u' ' + valor + u' ' + estabelecimento;
        OperadorPagamento = QStringLiteral("TRNCENTRE");
        DocumentoPagamento = QStringLiteral("777");
        return true;
    }
};

class EncCartao : public ::testing::Test {
protected:
    // Contexto takes ownership of both fakes, so their addresses are kept before the move. The
    // pointers hold as long as no test installs another database or TEF. The sale is started here
    // because cartoes() reads the list through Encerramento().
    EncCartao()
    {
        auto banco = std::make_unique<BancoCartoes>();
        banco_ = banco.get();
        Contexto().InstalaDmPdvFisc(std::move(banco));
        auto tef = std::make_unique<TefRoteiro>();
        tef_ = tef.get();
        Contexto().InstalaTef(std::move(tef));
        ambiente.impressora().IniciaVenda();
        // The first value decides the route: 1 and 2 go to the TEF, while 4 goes to the benefit
        // client. Network 0002 is the one with an instalment rule.
        banco_->redes.insert(QStringLiteral("0001"), {1, 0, 0.0, false});
        banco_->redes.insert(QStringLiteral("0002"), {2, 3, 0.35, false});
        banco_->redes.insert(QStringLiteral("0003"), {1, 0, 0.0, true});
        banco_->redes.insert(QStringLiteral("0004"), {4, 0, 0.0, false});
        ambiente.params().Tef.TIPOTEF = 1;
    }
    ~EncCartao() override { ExpectNoTopLevelWindow(); }

    BancoCartoes& banco() const { return *banco_; }
    TefRoteiro& tef() const { return *tef_; }
    // Looked up again on each call, so it follows the sale's current closing instead of holding on
    // to a list from before.
    TColCartoes& cartoes() const { return *ambiente.impressora().Encerramento()->GetCartoes(); }

    // Opens the dialog, acts, and leaves it with Esc when it is still open.
    qint64 Abre(qint64 restante, const std::function<void(TFEncCartao*)>& acao, const QString& rede = QString())
    {
        // No test expects -1, so an action that never ran cannot pass for a remaining amount of 0
        // or 10000.
        qint64 fim = -1;
        ModalDriver driver;
        // Registered before InformaCartoes, which does not return until the dialog closes; the
        // action runs inside that call. Restante() is read before Esc, so leaving the dialog
        // cannot alter the figure under test.
        driver.Expect<TFEncCartao>([&](TFEncCartao* d) {
            acao(d);
            fim = d->Restante();
            // The action may have closed the dialog already, as happens once a card covers the
            // whole amount, and then no Esc must be sent.
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        TFEncCartao dialogo(contexto);
        // Amounts are whole cents: 10000 is 100,00. An empty network leaves the choice to the
        // operator; a filled one starts the card by itself.
        dialogo.InformaCartoes(QStringLiteral("000042"), rede, restante);
        EXPECT_TRUE(driver.Finish());
        return fim;
    }
    static void Digita(QWidget* d, const char* nome, const QString& texto)
    {
        auto* campo = FindControl<QLineEdit>(d, QLatin1String(nome));
        campo->setFocus();
        // Typing replaces the selection. Without it a second code would be added to the one
        // already in the box, and the surcharge test changes the network twice.
        campo->selectAll();
        TypeText(campo, texto);
    }
    static QString Texto(QWidget* d, const char* nome)
    {
        return FindControl<QLineEdit>(d, QLatin1String(nome))->text();
    }
    // Network code and Enter, then F4.
    static void Cartao(QWidget* d, const QString& rede)
    {
        // The amount box is left as it stands, so F4 sends what the dialog proposes, the whole
        // remainder, unless the test set another value first.
        Digita(d, "CodAdm", rede);
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    }

    SaleEnvironment ambiente;
    ContextoCartao contexto;

private:
    BancoCartoes* banco_ = nullptr;
    TefRoteiro* tef_ = nullptr;
};

TEST_F(EncCartao, AcrescimoDaRedeESemRegraZero)
{
    ambiente.params().ParamEcf.UsaSistemaWeb = true;
    // One default answer is one approval. With the queue empty the scripted TEF refuses the card,
    // which the pending-transaction test relies on.
    tef().respostas.push_back({});
    QString acrescimo, total, semRegra;
    // Goes from the network with a rule to one without and back, since a surcharge left over from
    // the earlier network shows up just after such a change. The texts are copied out here because
    // the widgets are gone once Abre returns.
    const qint64 restante = Abre(10000, [&](TFEncCartao* d) {
        Digita(d, "CodAdm", QStringLiteral("0002"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        auto* valor = FindControl<TNumEdit>(d, QStringLiteral("VlrCartao"));
        valor->SetValue(100);
        acrescimo = FindControl<TNumEdit>(d, QStringLiteral("VlrAcrescimo"))->TextoPintado();
        total = FindControl<TNumEdit>(d, QStringLiteral("VlrTotal"))->TextoPintado();
        Digita(d, "CodAdm", QStringLiteral("0001"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        semRegra = FindControl<TNumEdit>(d, QStringLiteral("VlrAcrescimo"))->TextoPintado();
        Digita(d, "CodAdm", QStringLiteral("0002"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        // Entered again after the network was reloaded, so that F4 sends 100,00 plus the surcharge
        // of 0002.
        valor->SetValue(100);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(acrescimo, QStringLiteral("5,00"));
    EXPECT_EQ(total, QStringLiteral("105,00"));
    EXPECT_EQ(semRegra, QStringLiteral("0,00")) << "the earlier network's surcharge does not stay";
    EXPECT_EQ(restante, 0) << "the remaining drops by the amount, not the total";
    ASSERT_EQ(cartoes().Count(), 1);
    // The card keeps the charged total, 105,00, with the 5,00 apart, while the sale is reduced by
    // 100,00. Mixing the two would leave the coupon at -5,00.
    EXPECT_DOUBLE_EQ(cartoes().GetCartao(0)->GetVlrConvenio(), 105.0);
    EXPECT_DOUBLE_EQ(cartoes().GetCartao(0)->GetAcrescimo(), 5.0);
    EXPECT_EQ(tef().diario.first(), QStringLiteral("Executa(2, 0000000001, 000042, 105.00)"));
}

TEST_F(EncCartao, FormaSoDebitoRecusaCredito)
{
    auto forma = std::make_unique<TFormaPagto>();
    forma->SetDescricao(QStringLiteral("DEBITO"));
    forma->SetCartaoSomenteDebito(true);
    // Must be in place before the dialog opens, and the closing owns it from here on.
    ambiente.impressora().Encerramento()->SetFormaPagto(std::move(forma));
    MessageScript script;
    script.Expect(QStringLiteral("A Forma de Pagamento DEBITO só permite Cartão(ões) de Débito."), mtInformacao);
    QString codigo;
    Abre(10000, [&](TFEncCartao* d) {
        Digita(d, "CodAdm", QStringLiteral("0001"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        // The refusal comes with Enter on the code, before any F4, and empties the box. It is read
        // while the dialog is still open.
        codigo = Texto(d, "CodAdm");
    });
    EXPECT_EQ(codigo, QString());
    EXPECT_TRUE(tef().diario.isEmpty());
}

TEST_F(EncCartao, GravacaoQueFalhaDesfazOTefENaoBaixaORestante)
{
    banco().falhaGravacao = true;
    tef().respostas.push_back({});
    MessageScript script;
    script.Expect(QStringLiteral("Não foi possível gravar a venda no banco de dados.\rO Sistema irá cancelar esta "
                                 "operação.\rMotivo: violação de chave"),
                  mtInformacao);
    // The TEF approves, the row throws, and the dialog must then undo the approval and leave the
    // 100,00 unpaid. Otherwise the customer would be charged for a card the sale does not hold.
    const qint64 restante = Abre(10000, [&](TFEncCartao* d) { Cartao(d, QStringLiteral("0001")); });
    EXPECT_EQ(restante, 10000);
    EXPECT_TRUE(cartoes().Vazia());
    EXPECT_TRUE(banco().gravados.isEmpty());
    // Compares the whole diary, so a confirmation slipped in anywhere between the two entries
    // would fail too.
    EXPECT_EQ(tef().diario, (QStringList{QStringLiteral("Executa(1, 0000000001, 000042, 100.00)"),
                                         QStringLiteral("NaoConfirma(1)")}));
}

// A network whose card no manager can take is told, with the client's reason, before a
// request number is taken: nothing reaches the client, and the next network takes number 1.
TEST_F(EncCartao, SemGerenciadorAvisaSemGastarIdentificacao)
{
    tef().semGerenciador = {2};
    tef().respostas.push_back({});
    MessageScript script;
    script.Expect(QStringLiteral("O cartão da administradora 0002 - REDE 0002 não foi enviado ao TEF.\rsem "
                                 "gerenciador 2"),
                  mtAlerta);
    // Both cards go through the same open dialog: the refused one must leave it usable, and the
    // single queued answer must still be there for 0001.
    const qint64 restante = Abre(10000, [&](TFEncCartao* d) {
        Cartao(d, QStringLiteral("0002"));
        Cartao(d, QStringLiteral("0001"));
    });
    EXPECT_EQ(restante, 0);
    EXPECT_EQ(tef().diario, QStringList{QStringLiteral("Executa(1, 0000000001, 000042, 100.00)")});
    EXPECT_EQ(banco().identificadores, 1);
}

// The preset network starts by itself once; an F4 pressed while the manager works starts
// nothing more.
TEST_F(EncCartao, RedePreDefinidaComecaUmaVez)
{
    tef().respostas.push_back({});
    // Null until the dialog is open; the hook below checks it before sending a key.
    TFEncCartao* aberto = nullptr;
    // Runs in the middle of a transaction, which puts an F4 exactly where a second start could
    // slip in.
    tef().duranteTransacao = [&] {
        if (aberto)
            QTest::keyClick(KeyTarget(aberto), Qt::Key_F4);
    };
    Abre(
        10000,
        [&](TFEncCartao* d) {
            // Set before the waits below, because they process events and the transaction may
            // begin and end inside them.
            aberto = d;
            auto* timer = d->findChild<QTimer*>(QStringLiteral("TimerInicio"));
            // A failed assertion here leaves just this lambda; Abre still closes the dialog
            // afterwards.
            ASSERT_NE(timer, nullptr);
            // The start waits for the first paint.
            QTRY_VERIFY_WITH_TIMEOUT(timer->isActive() || !d->isVisible() || !tef().diario.isEmpty(), 20000);
            // The approved card covers the whole 100,00, so the dialog closes by itself. The 20
            // seconds are an upper limit, not a delay.
            QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), 20000);
        },
        QStringLiteral("0001"));
    EXPECT_EQ(tef().diario, QStringList{QStringLiteral("Executa(1, 0000000001, 000042, 100.00)")});
    ASSERT_EQ(cartoes().Count(), 1);
}

TEST_F(EncCartao, BeneficioEnviaCentavosEAvisa)
{
    auto beneficio = std::make_unique<Beneficio>();
    Beneficio& b = *beneficio;
    // The sale's controller owns the client now; b stays valid as long as it keeps it.
    ambiente.controle().DefineCartaoNovartisPagamento(std::move(beneficio));
    MessageScript script;
    script.Expect(QStringLiteral("Pagamento TrnCentre Autorizado!"), mtInformacao);
    Abre(10500, [&](TFEncCartao* d) { Cartao(d, QStringLiteral("0004")); });
    // Coupon, amount and establishment. 105,00 travels as 10500, without a decimal separator,
    // unlike the 105.00 style of the TEF requests.
    EXPECT_EQ(b.pagamentos, QStringList{QStringLiteral("000042 10500 01")});
    ASSERT_EQ(cartoes().Count(), 1);
    EXPECT_EQ(cartoes().GetCartao(0)->GetRede(), QStringLiteral("TRNCENTRE"));
    EXPECT_FALSE(cartoes().GetCartao(0)->GetIdentificacao().isEmpty()) << "its row needs one";
    EXPECT_TRUE(tef().diario.isEmpty());
}

// A transaction still pending when a card is asked for: an earlier card of this coupon whose
// confirmation did not go is confirmed; another document's is undone first (a coupon whose
// closing a database failure held, say), and when it cannot be, no request goes and the
// operator is told why. Whatever the new card's fate, nothing is confirmed but this coupon's.
TEST_F(EncCartao, TransacaoPendenteNuncaEConfirmadaPorOutroCupom)
{
    const struct {
        const char* nome;
        const char* cupom; // of the pending transaction
        bool aprova;       // the new card
        bool desfazFalha;
        QStringList diario;
    } casos[] = {
        {"de outro cupom, cartão recusado",
         "000041",
         false,
         false,
         {"NaoConfirma(-1)", "Executa(1, 0000000001, 000042, 100.00)"}},
        {"de outro cupom, cartão aprovado",
         "000041",
         true,
         false,
         {"NaoConfirma(-1)", "Executa(1, 0000000001, 000042, 100.00)"}},
        {"de outro cupom que não se desfaz", "000041", true, true, {"NaoConfirma(-1)"}},
        {"cartão anterior deste cupom",
         "000042",
         false,
         false,
         {"Confirma(1)", "Executa(1, 0000000001, 000042, 100.00)"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one sale and one TEF, so cards, counter and diary start afresh each
        // time. Without the counter's reset the second case would ask with 0000000002 and miss its
        // expected diary.
        cartoes().Limpa();
        banco().identificadores = 0;
        tef().diario.clear();
        tef().desfazFalha = c.desfazFalha;
        tef().PendenteAnterior(QStringLiteral("REDECARD"), QStringLiteral("000123456"), 17.9, QLatin1String(c.cupom),
                               QStringLiteral("0000000077"));
        // A pending transaction of this coupon has its card in the sale already, under the same
        // identification, 0000000077. The other cases leave the list empty.
        if (QLatin1String(c.cupom) == u"000042") {
            auto anterior = std::make_unique<TCartao>();
            anterior->SetBandeira(1);
            anterior->SetIdentificacao(QStringLiteral("0000000077"));
            cartoes().Add(std::move(anterior));
        }
        // The case that cannot be undone queues an approval as well, so a missing request there
        // means it was held back, not that the TEF had no answer.
        if (c.aprova)
            tef().respostas.push_back({});
        MessageScript script;
        if (c.desfazFalha)
            script.ExpectMatching(QStringLiteral("^Uma transação TEF anterior \\(Rede: REDECARD, Valor: 17,90\\) ainda "
                                                 "aguarda a confirmação e não pôde ser concluída: nenhuma nova "
                                                 "transação foi enviada\\."),
                                  mtAlerta);
        Abre(10000, [&](TFEncCartao* d) { Cartao(d, QStringLiteral("0001")); });
        script.VerifyAndClear();
        EXPECT_EQ(tef().diario, c.diario);
        // An answer or a pending transaction left over here would change the result of the next
        // case.
        tef().respostas.clear();
        tef().pendente = false;
    }
}

// 60,00 + 40,00 on 100,00: each card recorded at approval with its key, the first confirmed
// before the second starts, the last left for the closing.
TEST_F(EncCartao, DoisCartoesConfirmaOPrimeiroAntesDoSegundo)
{
    ambiente.params().Tef.USAMULTIPLOSCARTOES = true;
    tef().respostas = {{}, {}};
    const qint64 restante = Abre(10000, [&](TFEncCartao* d) {
        // Just the first amount is typed. After 60,00 the dialog itself must propose the remaining
        // 40,00 for the second card.
        FindControl<TNumEdit>(d, QStringLiteral("VlrCartao"))->SetValue(60);
        Cartao(d, QStringLiteral("0001"));
        Cartao(d, QStringLiteral("0001"));
    });
    EXPECT_EQ(restante, 0);
    EXPECT_EQ(tef().diario,
              (QStringList{QStringLiteral("Executa(1, 0000000001, 000042, 60.00)"), QStringLiteral("Confirma(1)"),
                           QStringLiteral("Executa(1, 0000000002, 000042, 40.00)")}));
    // Both rows belong to coupon 000042, yet their document keys differ, 01000042 and 101000042;
    // equal keys would clash in the database.
    EXPECT_EQ(banco().gravados,
              (QStringList{QStringLiteral("01000042|0000000001|60.00"), QStringLiteral("101000042|0000000002|40.00")}));
    ASSERT_EQ(cartoes().Count(), 2);
    EXPECT_TRUE(cartoes().GetCartao(1)->GetAprovado());
}

TEST_F(EncCartao, SairDepoisDeUmCartao)
{
    const QString pergunta =
        QStringLiteral("- Se você abandonar esta função o sistema irá finalizar a venda, \rpagando o "
                       "valor restante com a forma de pagamento DINHEIRO.\r- Deseja informar valor "
                       "restante?");
    ambiente.params().Tef.USAMULTIPLOSCARTOES = true;
    tef().respostas = {{}};
    MessageScript script;
    // The answers are used in order: Yes goes back to the dialog to enter the rest, No leaves it
    // and has the remaining 40,00 finished in cash.
    script.Expect(pergunta, mtConfirmacao, mbSimNao, mrSim);
    script.Expect(pergunta, mtConfirmacao, mbSimNao, mrNao);
    bool abertoDepoisDoSim = false;
    Abre(10000, [&](TFEncCartao* d) {
        FindControl<TNumEdit>(d, QStringLiteral("VlrCartao"))->SetValue(60);
        Cartao(d, QStringLiteral("0001"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        // Taken between the two Esc keys, the one moment that shows Yes kept the dialog open.
        abertoDepoisDoSim = d->isVisible();
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    EXPECT_TRUE(abertoDepoisDoSim);
    EXPECT_EQ(contexto.finalizacoes, 1);
    EXPECT_TRUE(cartoes().Vazia()) << "the coupon closed";
}

// A finish that did not close the coupon keeps the approved cards in the sale.
TEST_F(EncCartao, SaidaQueNaoFechaGuardaOsCartoes)
{
    ambiente.params().Tef.USAMULTIPLOSCARTOES = true;
    contexto.fecha = false;
    tef().respostas = {{}};
    MessageScript script;
    script.ExpectMatching(QStringLiteral("Deseja informar valor restante"), mtConfirmacao, mbSimNao, mrNao);
    Abre(10000, [&](TFEncCartao* d) {
        FindControl<TNumEdit>(d, QStringLiteral("VlrCartao"))->SetValue(60);
        Cartao(d, QStringLiteral("0001"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    // The finish was tried once and refused; the 60,00 already approved must still be in the sale,
    // or it would be charged and lost.
    EXPECT_EQ(contexto.finalizacoes, 1);
    EXPECT_EQ(cartoes().Count(), 1);
}

} // namespace
