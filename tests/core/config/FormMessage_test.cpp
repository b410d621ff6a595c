/*
 * Drives the message dialog through its own modal loop and checks what it answers, how it looks
 * and how it treats shared state. Tests that need an answer script an action for the ModalDriver,
 * which acts on the open dialog while exec() blocks, and then compare the returned code. Layout
 * tests only call Prepara on a dialog that is never shown and read its child controls. The input
 * block and the busy token outlive a single call, so the tests that touch them also put them back.
 */
#include "core/config/forms/FormMessage.h"

#include "core/config/forms/HoraServidorX.h"

#include "core/config/BloqueioEntradaUI.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classProcUnic.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Shows a message through the dialog and lets `acao` act on it inside its exec().
int Mostra(int botoes, const std::function<void(TFFormMessage*)>& acao,
           const QString& texto = QStringLiteral("Pergunta"))
{
    // The presenter has to be in place before MostraMensagem, so that the message reaches the real
    // dialog.
    PresenterGuard guarda(ApresentaFormMessage);
    ModalDriver driver;
    // Scripted ahead of the blocking call, because nothing after MostraMensagem runs until the
    // dialog is answered.
    driver.Expect<TFFormMessage>(acao);
    const int r = MostraMensagem(texto, mtConfirmacao, botoes);
    EXPECT_TRUE(driver.Finish());
    return r;
}

// One row of the key table. `teclas` needs at least one key, since the test calls back() on it.
struct CasoTecla {
    const char* nome;
    int botoes;
    std::vector<Qt::Key> teclas; // the last one answers; the others must not
    int resposta;
};

// A key as a keyboard queues it: handled whenever the loop next runs, by whatever has the
// focus then (the window itself when nothing in it has).
void TeclaNaFila(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    // The call is only posted here and returns at once. The key and modifiers are captured by
    // value because this function has ended by the time the lambda runs.
    QMetaObject::invokeMethod(
        qApp,
        [tecla, modificadores] {
            // The target is looked up on delivery, not on queueing, so a key posted before the
            // dialog opened can still land in it. With neither a focus widget nor a modal one the
            // key is dropped.
            QWidget* alvo = QApplication::focusWidget();
            if (!alvo)
                alvo = QApplication::activeModalWidget();
            if (alvo)
                QTest::keyClick(alvo, tecla, modificadores);
        },
        Qt::QueuedConnection);
}

// The process-wide busy token for one test.
struct TokenInstalado {
    // Must be constructed before ProcUnic() is used. The release sits in the destructor so that it
    // also happens when an ASSERT leaves the test early.
    TokenInstalado() { Contexto().InstalaProcUnic(std::make_unique<TProcUnic>()); }
    ~TokenInstalado() { Contexto().Libera(); }
};

} // namespace

TEST(FormMessage, KeysAnswerAsTheTillExpects)
{
    const CasoTecla casos[] = {
        {"yes-no F4 is Sim", mbSimNao, {Qt::Key_F4}, mrSim},
        {"yes-no F5 is Nao", mbSimNao, {Qt::Key_F5}, mrNao},
        {"yes-no Enter, Space, Esc answer nothing",
         mbSimNao,
         {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape, Qt::Key_F5},
         mrNao},
        {"ok F4 is Ok", mbOk, {Qt::Key_F4}, mrOk},
        {"ok F5, Enter and Space answer nothing", mbOk, {Qt::Key_F5, Qt::Key_Return, Qt::Key_Space, Qt::Key_F4}, mrOk},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int r = Mostra(c.botoes, [&](TFFormMessage* d) {
            // Written as i + 1 < size() so that the unsigned size is never decremented below zero.
            // In the row with five keys the first four are tried as silent ones and F5 then
            // answers.
            for (size_t i = 0; i + 1 < c.teclas.size(); ++i) {
                QTest::keyClick(KeyTarget(d), c.teclas[i]);
                // An answer hides the dialog, so still being visible shows that the key was
                // ignored.
                EXPECT_TRUE(d->isVisible()) << "key " << i << " answered";
            }
            QTest::keyClick(KeyTarget(d), c.teclas.back());
        });
        EXPECT_EQ(r, c.resposta);
    }
    // Closing the window gives a code of its own, mrCancelado, whereas Escape in the table above
    // gives no answer at all.
    EXPECT_EQ(Mostra(mbSimNao, [](TFFormMessage* d) { d->close(); }), mrCancelado);
    ExpectNoTopLevelWindow();
}

// Keys queued before the dialog showed (the screen's type-ahead, read only once the program
// handles input again) reach it from its own loop and must answer nothing; a key typed once
// it is on screen answers as ever.
TEST(FormMessage, KeysQueuedBeforeItShowedAnswerNothing)
{
    struct Caso {
        const char* nome;
        int botoes;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> antes;
        // In the yes-no rows this is the key opposite to the early one, so the result tells which
        // of them answered: an early F4 would give mrSim, the later F5 gives mrNao. In the ok row
        // both lead to mrOk, and only the visibility check can tell them apart.
        Qt::Key depois;
        int resposta;
    } casos[] = {
        {"ok: F4 and a scanner's Enter",
         mbOk,
         {{Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}},
         Qt::Key_F4,
         mrOk},
        {"yes-no: F4", mbSimNao, {{Qt::Key_F4, Qt::NoModifier}}, Qt::Key_F5, mrNao},
        {"yes-no: F5", mbSimNao, {{Qt::Key_F5, Qt::NoModifier}}, Qt::Key_F4, mrSim},
        {"yes-no: the mnemonic of Sim", mbSimNao, {{Qt::Key_S, Qt::AltModifier}}, Qt::Key_F5, mrNao},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TFFormMessage dialogo;
        dialogo.Prepara(QStringLiteral("Pergunta"), mtConfirmacao, c.botoes);
        for (const auto& [tecla, modificadores] : c.antes)
            TeclaNaFila(tecla, modificadores);
        ModalDriver driver;
        driver.Expect<TFFormMessage>([&](TFFormMessage* d) {
            // Delivers any early key still waiting. Without this the next check could pass merely
            // because the keys had not arrived yet.
            QCoreApplication::processEvents();
            EXPECT_TRUE(d->isVisible()) << "a key queued before it answered";
            QTest::keyClick(KeyTarget(d), c.depois);
        });
        EXPECT_EQ(dialogo.exec(), c.resposta);
        EXPECT_TRUE(driver.Finish());
    }
    ExpectNoTopLevelWindow();
}

// The mnemonic answers once the dialog is on screen, so the case above is not idle.
TEST(FormMessage, MnemonicOfSimAnswersOnceOnScreen)
{
    EXPECT_EQ(Mostra(mbSimNao, [](TFFormMessage* d) { QTest::keyClick(KeyTarget(d), Qt::Key_S, Qt::AltModifier); }),
              mrSim);
}

// The X server stamps keys with a millisecond clock of 32 bits that wraps every 49 days.
TEST(FormMessage, ServerStampAfterTheMarkAcrossTheWrap)
{
    // The expected results follow the distance from mark to key modulo 2^32. For 5 against
    // 0xfffffff0 it is 21, so the key is later; the reverse gives 0xffffffeb, more than half the
    // range, so it is earlier. 0x7fffffff is the largest distance that still counts as later, and
    // equal stamps do not.
    struct Caso {
        uint32_t tecla;
        uint32_t marco;
        bool depois;
    } casos[] = {
        {1001, 1000, true},     {1000, 1000, false},     {999, 1000, false},
        {5, 0xfffffff0u, true}, {0xfffffff0u, 5, false}, {0x7fffffffu, 0, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DepoisDaHoraX(c.tecla, c.marco), c.depois) << c.tecla << " against " << c.marco;
}

TEST(FormMessage, ButtonsCaptionAndIconOfTheMessage)
{
    struct Caso {
        int tipo;
        int botoes;
        const char* titulo;
        const char* icone;
        // Listed in the order the loop below probes the buttons, because comparing string lists
        // depends on order.
        QStringList visiveis;
    } casos[] = {
        {mtAlerta, mbOk, "Alerta", "ImgAlerta", {"BtOk"}},
        {mtErro, mbOk, "Erro", "ImgErro", {"BtOk"}},
        {mtInformacao, mbSimNao, "Informação", "ImgInformacao", {"btSim", "btCanc"}},
        {mtConfirmacao, mbSimNao, "Confirmação", "ImgConfirmation", {"btSim", "btCanc"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        TFFormMessage d;
        d.Prepara(QStringLiteral("texto"), c.tipo, c.botoes);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.titulo));
        // The dialog is never shown, so isVisible() would be false for each control. isHidden()
        // instead singles out those that Prepara hid.
        QStringList visiveis, icones;
        for (const char* n : {"BtOk", "btSim", "btCanc"})
            if (!FindControl<QPushButton>(&d, QString::fromLatin1(n))->isHidden())
                visiveis << QString::fromLatin1(n);
        for (const char* n : {"ImgAlerta", "ImgErro", "ImgInformacao", "ImgConfirmation"})
            if (!FindControl<QLabel>(&d, QString::fromLatin1(n))->isHidden())
                icones << QString::fromLatin1(n);
        EXPECT_EQ(visiveis, c.visiveis);
        EXPECT_EQ(icones, QStringList{QString::fromLatin1(c.icone)});
    }
    // An empty text is accepted too; what matters here is that the caption names the key that
    // answers.
    TFFormMessage d;
    d.Prepara(QString(), mtAlerta, mbOk);
    EXPECT_EQ(FindControl<QPushButton>(&d, QStringLiteral("BtOk"))->text(), QStringLiteral("F4 -Ok"));
}

TEST(FormMessage, CarriageReturnGivesTwoLinesAndATallerDialog)
{
    TFFormMessage curta, umaLinha, duasLinhas, larga;
    curta.Prepara(QStringLiteral("Ok"), mtAlerta, mbOk);
    umaLinha.Prepara(QStringLiteral("Erro ao Efetuar Venda:"), mtErro, mbOk);
    // The message separates lines with a carriage return, which the label must turn into a line
    // feed to show two lines.
    duasLinhas.Prepara(QStringLiteral("Erro ao Efetuar Venda:\rsem papel"), mtErro, mbOk);
    larga.Prepara(QString(200, QLatin1Char('X')), mtErro, mbOk);

    EXPECT_EQ(curta.width(), 178) << "never below its initial size";
    EXPECT_GE(curta.height(), 81);
    EXPECT_EQ(FindControl<QLabel>(&duasLinhas, QStringLiteral("VpLabel"))->text(),
              QStringLiteral("Erro ao Efetuar Venda:\nsem papel"));
    // Heights are compared with each other rather than with fixed pixels, since they depend on the
    // font.
    EXPECT_GT(duasLinhas.height(), umaLinha.height());
    const auto* rotulo = FindControl<QLabel>(&larga, QStringLiteral("VpLabel"));
    // The dialog grows with its label plus 70 pixels around it, so the expected width is taken
    // from the label and holds for any font.
    EXPECT_EQ(larga.width(), rotulo->width() + 70);
}

TEST(FormMessage, AnswerableWhileInputIsBlockedAndBlockedAgainAfter)
{
    BloqueiaEntrada();
    // Starts as true so that the later EXPECT_FALSE fails if the action never ran.
    bool bloqueadaDurante = true;
    const int r = Mostra(mbSimNao, [&](TFFormMessage* d) {
        bloqueadaDurante = EntradaBloqueada();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(r, mrSim);
    EXPECT_FALSE(bloqueadaDurante);
    // The dialog lifts the block only while it is open. Finding it in force again shows that the
    // earlier state was restored and not just cleared.
    EXPECT_TRUE(EntradaBloqueada());
    // The block is not tied to an object of this test, so without this call the tests that follow
    // would start with input blocked.
    LiberaEntrada();
}

TEST(FormMessage, HeldTokenIsLentSoAQueuedItemStepRuns)
{
    TokenInstalado token;
    ASSERT_TRUE(ProcUnic()->TentaIniciarProcesso()); // the item entry holds it
    bool passoRodou = false;
    // The item step as the item-sale thread hands it over: it waits for the token.
    QTimer::singleShot(0, qApp, [&] {
        // The token is already taken by the test body, so this guard can only get it if the open
        // dialog has lent it out.
        TGuardaProcesso guarda(ProcUnic());
        passoRodou = true;
    });
    const int r = Mostra(mbOk, [&](TFFormMessage* d) {
        // Pumps events until the queued step has run, but no longer than the deadline, so that a
        // step that never starts shows up as a failed check below.
        const QDeadlineTimer limite(ModalDriver::kWaitMs);
        while (!passoRodou && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(r, mrOk);
    EXPECT_TRUE(passoRodou);
    EXPECT_FALSE(ProcUnic()->Livre()) << "the entry holds the token again";
    // Pairs with TentaIniciarProcesso above: the dialog gave the token back to this holder, who
    // still has to end the process.
    ProcUnic()->FinalizaProcesso();
}

// A message quoting a pasted run of 10,000 digits, or a long line, keeps the dialog within
// the screen: the line wraps and the run is shown by its ends.
TEST(FormMessage, LongTextWrapsWithinTheScreen)
{
    const int largura = QGuiApplication::primaryScreen()->availableGeometry().width();
    // The first text has a line break and then 10,001 digits with no place to wrap; the second has
    // 2,400 characters with a space after each word. They exercise shortening and wrapping
    // separately.
    for (const QString& texto :
         {QStringLiteral("Ocorreu um erro não previsto; a operação em andamento foi abandonada.\r'0")
              + QString(10000, QLatin1Char('9')) + QStringLiteral("' não é um valor numérico válido"),
          QStringLiteral("palavra ").repeated(300)}) {
        TFFormMessage d;
        d.Prepara(texto, mtErro, mbOk);
        EXPECT_LT(d.width(), largura);
        EXPECT_LT(d.height(), QGuiApplication::primaryScreen()->availableGeometry().height());
        const QString rotulo = FindControl<QLabel>(&d, QStringLiteral("VpLabel"))->text();
        // Whatever is shortened or wrapped, the beginning of the message must survive.
        EXPECT_TRUE(rotulo.startsWith(QStringLiteral("Ocorreu")) || rotulo.startsWith(QStringLiteral("palavra")));
    }
}
