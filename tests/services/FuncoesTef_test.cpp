// The functions menu's TEF dialogs offscreen over a scripted TEF client, a scripted
// printer and a database of two networks: the administrative and miscellaneous-payment
// functions with their receipt printed, retried or given up, and the cancellation of a
// past coupon's first card.
#include "closing/kit/EsperaFila.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/ClassTef.h"
#include "core/registros/classCartao.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"
#include "harness/TefRoteiro.h"
#include "services/forms/AdminTef.h"
#include "services/forms/CancTef.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A scripted printer that also counts how often the pending vouchers are closed and reports
// success, so a test can check that undoing a transaction closes them once.
class Impressora : public ScriptedPrinter {
public:
    int pendentesFechados = 0;
    bool FechaComprovantesPendentes() override
    {
        ++pendentesFechados;
        return true;
    }
};

// A database with two known networks and one coupon of two cards. The two flags switch on its
// failures: no card list at all, or a cancellation that cannot be written.
class Banco : public FakeDatabase {
public:
    bool semLista = false;
    bool falhaCancelamento = false;
    QStringList cancelados;

    std::unique_ptr<TCartao> BuscaCartao(const QString& codigo) override
    {
        // The code picks the network number that later shows up in the TEF journal: 0001 gives 1
        // and 0002 gives 2. Other codes give null, which the dialog reports as not found.
        if (codigo != QLatin1String("0001") && codigo != QLatin1String("0002"))
            return nullptr;
        auto c = std::make_unique<TCartao>();
        c->SetCodConvenio(codigo);
        c->SetBandeira(codigo == QLatin1String("0001") ? 1 : 2);
        return c;
    }
    // A constant identifier keeps the journal entries predictable, so they can be compared as
    // whole strings.
    void GeraIdentificadorTef(QString& identificador) override { identificador = QStringLiteral("0000000041"); }
    std::unique_ptr<TColCartoes> BuscaCartoesCupom(const QString& cupom) override
    {
        // Two different negative answers: null when semLista is set, whatever the coupon, and an
        // empty list for a coupon other than 000123.
        if (semLista)
            return nullptr;
        auto lista = std::make_unique<TColCartoes>();
        if (cupom != QLatin1String("000123"))
            return lista;
        // Two cards that differ in their identification alone, so the journal shows which of them
        // was cancelled.
        for (const char* id : {"0000000007", "0000000008"}) {
            auto c = BuscaCartao(QStringLiteral("0001"));
            c->SetIdentificacao(QLatin1String(id));
            c->SetVlrConvenio(12.34);
            c->SetRede(QStringLiteral("REDECARD"));
            c->SetNsuDocumento(QStringLiteral("000123456"));
            c->SetData(QStringLiteral("10/03/2026"));
            c->SetHora(QStringLiteral("10:20:30"));
            lista->Add(std::move(c));
        }
        return lista;
    }
    void CancelaCartaoCupom(const QString& cupom, const QString& identificacao) override
    {
        // The failure is thrown before the entry is recorded, so cancelados holds just the
        // cancellations that were written.
        if (falhaCancelamento)
            throw std::runtime_error("sem conexão");
        cancelados << cupom + u' ' + identificacao;
    }
};

// The harness client, told whether it stands for the SiTef library client.
class TefFuncoes : public TefRoteiro {
public:
    bool dedicado = false;
    bool ClienteDedicado() const override { return dedicado; }
};

// Records the requested pauses instead of sleeping. It keeps a reference to the list, so the list
// must outlive the timer; the fixture's member does, since the dialogs that own the timers are
// locals of the test.
class Pausas : public ITemporizadorEspera {
public:
    explicit Pausas(QList<int>& registro) : registro_(registro) {}
    void Aguarda(int ms) override { registro_ << ms; }

private:
    QList<int>& registro_;
};

class FuncoesTef : public ::testing::Test {
protected:
    // The raw pointers are taken before ownership moves to the context, and they serve for as long
    // as these objects stay installed there. The sale environment is a member, so it is already
    // built when this body replaces the database and the TEF client.
    FuncoesTef()
    {
        auto banco = std::make_unique<Banco>();
        banco_ = banco.get();
        Contexto().InstalaDmPdvFisc(std::move(banco));
        auto tef = std::make_unique<TefFuncoes>();
        tef_ = tef.get();
        Contexto().InstalaTef(std::move(tef));
        anterior_ = DefineReceptorStatus([this](int codigo) { status << codigo; });
    }
    // The receiver installed by the constructor captures this, so the previous one must be put
    // back before the fixture's members go away.
    ~FuncoesTef() override { DefineReceptorStatus(std::move(anterior_)); }

    // The cast holds because the environment below is created with an Impressora; giving it
    // another printer type would make this undefined behaviour.
    Impressora& impressora() const { return static_cast<Impressora&>(ambiente.impressora()); }
    Banco& banco() const { return *banco_; }
    TefFuncoes& tef() const { return *tef_; }
    std::unique_ptr<ITemporizadorEspera> Espera() { return std::make_unique<Pausas>(pausas); }
    // Selecting the old text first makes the keys replace it. Without that, typing 0001 after the
    // rejected 9999 would add to the old code.
    static void Digita(QWidget* d, const char* campo, const QString& texto)
    {
        auto* e = FindControl<QLineEdit>(d, QLatin1String(campo));
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }

    // Opens the dialog, acts inside it, and leaves it with Esc when it is still open.
    template <class D> void Abre(D& dialogo, const std::function<void(D*)>& acao)
    {
        ModalDriver driver;
        // The action must be registered before exec, which blocks until the dialog closes. Esc is
        // sent just when the action has left it open, since a finished function may have closed it
        // already.
        driver.Expect<D>([&](D* d) {
            acao(d);
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        dialogo.exec();
        EXPECT_TRUE(driver.Finish());
    }

    SaleEnvironment ambiente{SaleEnvironment::DefaultIni(), std::make_unique<Impressora>()};
    QList<int> status;
    QList<int> pausas;

private:
    Banco* banco_ = nullptr;
    TefFuncoes* tef_ = nullptr;
    ReceptorStatus anterior_;
};

// An unknown code must not end the dialog: after the warning the button stays enabled and the
// focus returns to the field, so a valid code can be typed and run in the same window.
TEST_F(FuncoesTef, AdministrativoCodigoDesconhecidoEDepoisAprovado)
{
    MessageScript script;
    script.Expect(QStringLiteral("Codigo não encontrado!"), mtAlerta);
    bool habilitado = false;
    QString foco;
    TFAdminTEF dialogo(TFuncaoTef::Tipo::Administrativa, Espera());
    Abre<TFAdminTEF>(dialogo, [&](TFAdminTEF* d) {
        Digita(d, "CodAdm", QStringLiteral("9999"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        // State is copied out while the dialog is open and checked after it has closed, when focus
        // and enabling would no longer mean anything.
        habilitado = FindControl<QPushButton>(d, QStringLiteral("btOk"))->isEnabled();
        foco = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        Digita(d, "CodAdm", QStringLiteral("0001"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_TRUE(habilitado);
    EXPECT_EQ(foco, QStringLiteral("CodAdm"));
    // The rejected 9999 leaves no trace in the journal; the function runs once, for network 1, and
    // is confirmed after its receipt.
    EXPECT_EQ(tef().diario, (QStringList{"Administrativo(1, 0000000041)", "Confirma(1)"}));
    EXPECT_TRUE(impressora().papel.contains(QStringLiteral("COMPROVANTE ADM")));
    EXPECT_EQ(pausas, QList<int>{2000});
    EXPECT_EQ(status, (QList<int>{14, 24, 15}));
}

// The receipt not printed: Sim tries again; Não undoes, closes the vouchers left open, and
// asks the customer to keep the coupon only with the SiTef client.
TEST_F(FuncoesTef, AdministrativoComprovanteRecusado)
{
    const struct {
        const char* nome;
        bool dedicado;
        int resposta;
        QStringList diario;
        int pendentesFechados;
    } casos[] = {
        {"Sim imprime", false, mrSim, {"Administrativo(1, 0000000041)", "Confirma(1)"}, 0},
        {"Não desfaz", false, mrNao, {"Administrativo(1, 0000000041)", "NaoConfirma(1)"}, 1},
        {"Não desfaz no SiTef", true, mrNao, {"Administrativo(1, 0000000041)", "NaoConfirma(1)"}, 1},
    };
    for (const auto& c : casos) {
        // The cases share one fixture, so what they compare is reset here. The printer's call
        // count cannot be, so it is read as a base instead.
        tef().diario.clear();
        tef().dedicado = c.dedicado;
        impressora().pendentesFechados = 0;
        const int impressosAntes = impressora().Chamadas(QStringLiteral("ImprimeComprovanteTef"));
        // The refusal is set on the next print by its running number. The Sim case uses calls 1
        // and 2, so the following case refuses call 3.
        impressora().Recusa(QStringLiteral("ImprimeComprovanteTef"), impressosAntes + 1);
        MessageScript script;
        script.Expect(QStringLiteral("Impressora Não Responde. Tentar Novamente?"), mtConfirmacao, mbSimNao,
                      c.resposta);
        if (c.dedicado)
            script.Expect(QStringLiteral("Transação não efetuada. Favor reter o cupom !"), mtInformacao);
        TFAdminTEF dialogo(TFuncaoTef::Tipo::Administrativa, Espera());
        Abre<TFAdminTEF>(dialogo, [](TFAdminTEF* d) {
            Digita(d, "CodAdm", QStringLiteral("0001"));
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
        EXPECT_EQ(tef().diario, c.diario) << c.nome;
        EXPECT_EQ(impressora().pendentesFechados, c.pendentesFechados) << c.nome;
        // Sim prints twice, the refused attempt and the one that works; Não leaves it at the
        // single refused attempt.
        EXPECT_EQ(impressora().Chamadas(QStringLiteral("ImprimeComprovanteTef")) - impressosAntes,
                  c.resposta == mrSim ? 2 : 1)
            << c.nome;
    }
}

// With the receipt text emptied there is nothing to print, so the payment is confirmed at once,
// without the pause seen after an approved administrative function.
TEST_F(FuncoesTef, PagamentoSemComprovanteConfirmadoNaHora)
{
    tef().comprovanteFuncao.clear();
    MessageScript script;
    TFPagamentosTEF dialogo(Espera());
    Abre<TFAdminTEF>(dialogo, [](TFAdminTEF* d) {
        Digita(d, "CodAdm", QStringLiteral("0002"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(tef().diario, (QStringList{"Pagamentos(2, 0000000041)", "Confirma(2)"}));
    EXPECT_TRUE(pausas.isEmpty());
    EXPECT_EQ(status, QList<int>{36}) << "closing it changes no status";
}

// Typing 123 and leaving the field completes it to 000123 and fills the grid with both cards; F4
// then cancels the first one, confirms it with the TEF and writes it to the database.
TEST_F(FuncoesTef, CancelamentoDoPrimeiroCartaoDoCupom)
{
    MessageScript script;
    QString cupom;
    int linhas = 0;
    bool abertoNoMeio = false;
    TFCancTEF dialogo(Espera());
    // The hook presses Esc in the middle of the transaction and notes whether the dialog survived.
    // The flag starts as false, so a hook that did not run would fail the check too.
    tef().duranteTransacao = [&] {
        QTest::keyClick(KeyTarget(&dialogo), Qt::Key_Escape);
        abertoNoMeio = dialogo.isVisible();
    };
    Abre<TFCancTEF>(dialogo, [&](TFCancTEF* d) {
        Digita(d, "Cupom", QStringLiteral("123"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        cupom = FindControl<QLineEdit>(d, QStringLiteral("Cupom"))->text();
        linhas = FindControl<QTableWidget>(d, QStringLiteral("GridCartoes"))->rowCount();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(cupom, QStringLiteral("000123"));
    EXPECT_EQ(linhas, 2);
    EXPECT_TRUE(abertoNoMeio) << "Esc does nothing while the cancellation runs";
    // The date reaches the TEF without its slashes, 10/03/2026 as 10032026, while the time keeps
    // its colons.
    EXPECT_EQ(tef().diario,
              (QStringList{"Cancela(1, 0000000007, 12.34, REDECARD, 000123456, 10032026, 10:20:30)", "Confirma(1)"}));
    EXPECT_EQ(banco().cancelados, QStringList{"000123 0000000007"});
    EXPECT_EQ(pausas, QList<int>{3000});
}

// Two ways for a cancellation to fall short: no data for the coupon, which must stop before the
// TEF is called, and a database failure after the TEF has already confirmed.
TEST_F(FuncoesTef, CancelamentoSemDadosOuNaoGravado)
{
    {
        banco().semLista = true;
        MessageScript script;
        script.Expect(QStringLiteral("Não foi encontrado dados para cancelamento"), mtInformacao);
        TFCancTEF dialogo(Espera());
        Abre<TFCancTEF>(dialogo, [](TFCancTEF* d) {
            Digita(d, "Cupom", QStringLiteral("9"));
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
        EXPECT_TRUE(tef().diario.isEmpty());
    }
    // The same database object serves both halves, so the first fault is withdrawn before the
    // second is set.
    banco().semLista = false;
    banco().falhaCancelamento = true;
    MessageScript script;
    script.Expect(QStringLiteral("O cancelamento foi confirmado no TEF, mas não foi gravado no banco de dados.\r"
                                 "Motivo: sem conexão"),
                  mtAlerta);
    TFCancTEF dialogo(Espera());
    Abre<TFCancTEF>(dialogo, [](TFCancTEF* d) {
        Digita(d, "Cupom", QStringLiteral("123"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    // The confirmation stays the last journal entry: a failed database write is reported to the
    // operator with its reason and is not followed by an undo at the TEF.
    EXPECT_EQ(tef().diario.last(), QStringLiteral("Confirma(1)"));
}

} // namespace
