// What the TEF clients share: the no-TEF client, the amount in cents, and the result shown
// to the operator, as a modal box or as the window that closes itself.
#include "core/interfaces/ClassTef.h"
#include "harness/Espera.h"
#include "harness/MessageScript.h"
#include "services/forms/JanelaMensagemTef.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace {

// Matches on the object name and so finds hidden windows too: a message window that has closed but
// still waits for its deferred deletion stays in this list. Tests call LiberaAdiadas() before they
// expect it to be empty.
QList<QWidget*> JanelasTef()
{
    QList<QWidget*> janelas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FMensagemTef"))
            janelas << w;
    return janelas;
}

// Asking for DeferredDelete by type delivers the pending deleteLater() calls at once. The tests
// run no exec() loop whose return would do it for them.
void LiberaAdiadas()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The real window with a short timer, installed for one test.
class JanelaReal {
public:
    // DefineAberturaJanelaMensagemTef hands back the opener it replaces, which is kept for the
    // destructor. The lambda ignores the time the client asks for and passes 50, so the window
    // closes within the test's waiting limit.
    JanelaReal()
        : anterior_(DefineAberturaJanelaMensagemTef([](const QStringList& r, int, std::function<void()> e) {
              return AbreFormMensagemTef(r, 50, std::move(e));
          }))
    {
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // the short timer does not leak into the next test.
    ~JanelaReal() { DefineAberturaJanelaMensagemTef(std::move(anterior_)); }

private:
    AbreJanelaMensagemTef anterior_;
};

} // namespace

TEST(MensagemTef, SemTefTudoFalsoSemTocarEmNada)
{
    TTef tef;
    EXPECT_FALSE(tef.GerenciadorAtivo(1));
    EXPECT_FALSE(tef.TransacaoPendente());
    EXPECT_FALSE(tef.ExecutaTransacaoTef(1, QStringLiteral("1"), QStringLiteral("1"), 1.0));
    EXPECT_FALSE(tef.ConfirmaTransacaoTef(1));
    EXPECT_FALSE(tef.NaoConfirmaTransacaoTef(-1));
    EXPECT_FALSE(tef.ModuloAdministrativoTef(1, QStringLiteral("1")));
    EXPECT_FALSE(tef.PagamentosDiversosTef(1, QStringLiteral("1")));
    EXPECT_FALSE(tef.RecargaCelularTef());
    EXPECT_FALSE(tef.ClienteDedicado());
    // The status rests at 9, not 0, so an untouched client cannot be mistaken for one whose
    // transaction was approved.
    EXPECT_EQ(tef.StatusTransacao, 9);
}

TEST(MensagemTef, ArredondaInteiroEmCentavos)
{
    EXPECT_EQ(TTef::ArredondaInteiro(0.05 * 100), 5);
    EXPECT_EQ(TTef::ArredondaInteiro(12.34 * 100), 1234);
    // In binary floating point 0.29 * 100 is 28.999999999999996, so plain truncation would lose a
    // cent and give 28.
    EXPECT_EQ(TTef::ArredondaInteiro(0.29 * 100), 29);
}

TEST(MensagemTef, CaixaModalDoDesfazimento)
{
    // The details follow the message for NCN but not for CRT, even with the same fields filled in.
    // Within NCN a part is dropped when it carries nothing: an empty network, a document of
    // 000000, a value of 0. The remaining parts are joined by a bare carriage return.
    const struct {
        const char* nome;
        const char* operacao;
        const char* rede;
        const char* documento;
        double valor;
        const char* esperado;
    } casos[] = {
        {"tudo", "NCN", "REDECARD", "000123", 12.34, "Feito\rRede: REDECARD\rDocumento: 000123\rValor: 12,34"},
        {"documento zero", "NCN", "REDECARD", "000000", 0.5, "Feito\rRede: REDECARD\rValor: 0,50"},
        {"valor zero", "NCN", "", "77", 0.0, "Feito\rDocumento: 77"},
        {"outra operacao", "CRT", "REDECARD", "000123", 12.34, "Feito"},
    };
    for (const auto& c : casos) {
        TTef tef;
        tef.NomeRede = QString::fromUtf8(c.rede);
        tef.NumeroDocumento = QString::fromUtf8(c.documento);
        tef.Valor = c.valor;
        tef.Comprovante = {QStringLiteral("linha")};
        MessageScript script;
        // The expectation has to be in place before the call, because the modal box is answered
        // while MostraMensagemTef is still running. By its return no window is left, hence
        // MensagemAberta is false.
        script.Expect(QString::fromUtf8(c.esperado), mtInformacao);
        tef.MostraMensagemTef(QStringLiteral("Feito"), QString::fromUtf8(c.operacao), true);
        EXPECT_FALSE(tef.MensagemAberta) << c.nome;
    }
}

TEST(MensagemTef, JanelaFechaPeloSeuTemporizador)
{
    // Declared before the client and therefore destroyed after it, so the replaced opener outlives
    // any window the client holds.
    JanelaReal real;
    TTef tef;
    tef.Comprovante = {QStringLiteral("linha")};
    tef.NomeRede = QStringLiteral("REDECARD");
    tef.NumeroDocumento = QStringLiteral("000000");
    tef.Valor = 12.34;
    MessageScript script;
    tef.MostraMensagemTef(QStringLiteral("Última transação TEF foi cancelada."), QStringLiteral("NCN"), false);
    ASSERT_TRUE(tef.MensagemAberta);
    const QList<QWidget*> janelas = JanelasTef();
    ASSERT_EQ(janelas.size(), 1);
    QWidget* janela = janelas.first();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Informação"));
    // The window is visible but disabled, so it takes no mouse or keyboard input and its own timer
    // has to close it.
    EXPECT_FALSE(janela->isEnabled());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_GE(janela->width(), 300);
    EXPECT_GE(janela->height(), 130);
    // Here a dropped part keeps its place: document 000000 leaves Label3 empty, and the value
    // stays in Label4 instead of moving up as it does in the modal text.
    const QStringList esperados{QStringLiteral("    Última transação TEF foi cancelada."),
                                QStringLiteral("    Rede: REDECARD"), QString(), QStringLiteral("    Valor: 12,34")};
    for (int i = 0; i < 4; ++i) {
        const auto* rotulo = janela->findChild<QLabel*>(QStringLiteral("Label%1").arg(i + 1));
        ASSERT_NE(rotulo, nullptr) << i;
        EXPECT_EQ(rotulo->text(), esperados[i]) << i;
        EXPECT_TRUE(rotulo->font().bold()) << i;
        // Rows are 20 pixels apart starting at 16, so Label4 sits at y = 76.
        EXPECT_EQ(rotulo->pos(), QPoint(16, 16 + 20 * i)) << i;
    }

    QElapsedTimer limite;
    limite.start();
    // The timer fires only while events are processed. The time limit ends the loop if the window
    // never closes, and the check below then reports it.
    while (tef.MensagemAberta && limite.elapsed() < kLimiteEsperaMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(tef.MensagemAberta);
    LiberaAdiadas();
    EXPECT_TRUE(JanelasTef().isEmpty());
}

TEST(MensagemTef, NovaMensagemLiberaAJanelaAnterior)
{
    JanelaReal real;
    {
        TTef tef;
        tef.Comprovante = {QStringLiteral("linha")};
        MessageScript script;
        tef.MostraMensagemTef(QStringLiteral("primeira"), QStringLiteral("CRT"), false);
        // No timer events run between the two calls, so the first window is still open when the
        // second message arrives and has to be released by the client, not by its timer.
        tef.MostraMensagemTef(QStringLiteral("segunda"), QStringLiteral("CRT"), false);
        LiberaAdiadas();
        const QList<QWidget*> janelas = JanelasTef();
        ASSERT_EQ(janelas.size(), 1);
        EXPECT_EQ(janelas.first()->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("    segunda"));
        // Letting the first window go must not clear the flag that now stands for the second one.
        EXPECT_TRUE(tef.MensagemAberta);
    }
    // The inner scope has just destroyed the client with its window still open; the deletion is
    // complete once the deferred events are delivered.
    LiberaAdiadas();
    EXPECT_TRUE(JanelasTef().isEmpty()) << "the client takes its window with it";
}

TEST(MensagemTef, JanelaLargadaNaoChamaMaisQuemALargou)
{
    // The window is deleted later; until then its timer must not call the client that let
    // it go, which may already be gone.
    bool chamado = false;
    auto janela = AbreFormMensagemTef({QStringLiteral("linha")}, 20, [&chamado] { chamado = true; });
    ASSERT_EQ(JanelasTef().size(), 1);
    janela.reset();
    QElapsedTimer decorrido;
    decorrido.start();
    // Waiting 200 ms against a timer of 20 leaves ample time for a callback that was still
    // connected to show itself.
    while (decorrido.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(chamado);
    LiberaAdiadas();
    EXPECT_TRUE(JanelasTef().isEmpty());
}
