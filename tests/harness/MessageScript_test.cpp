/*
 * Checks the script from both sides: messages that match get their scripted answers, and broken
 * expectations produce the right test failures. Failing cases run inside a failure-capturing macro
 * or FailuresOf, with the script created and destroyed in there, so that failures raised by its
 * destructor are captured too. The last case nests presenters to check that the outer one returns.
 */
#include "MessageScript.h"

#include "Failures.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(MessageScript, AnswersExpectedMessagesInOrder)
{
    MessageScript script;
    script.Expect(QStringLiteral("Confirma a operação?"), mtConfirmacao, mbSimNao, mrSim)
        .ExpectMatching(QStringLiteral("^Cupom \\d+ gravado"), mtInformacao);
    EXPECT_EQ(MostraMensagem(QStringLiteral("Confirma a operação?"), mtConfirmacao, mbSimNao), mrSim);
    EXPECT_EQ(MostraMensagem(QStringLiteral("Cupom 123 gravado."), mtInformacao, mbOk), mrOk);
    EXPECT_EQ(script.Shown(), QStringList({QStringLiteral("Confirmação: Confirma a operação?"),
                                           QStringLiteral("Informação: Cupom 123 gravado.")}));
}

TEST(MessageScript, UnexpectedMessageFailsAndAnswersTheSafeButton)
{
    struct Caso {
        const char* nome;
        int botoes;
        int resposta;
    };
    for (const Caso c : {Caso{"yes-no answers Nao", mbSimNao, mrNao}, Caso{"ok answers Ok", mbOk, mrOk}}) {
        SCOPED_TRACE(c.nome);
        int resposta = -1;
        // The macro demands exactly one failure, so the script expects nothing and its destructor
        // has nothing to add.
        EXPECT_NONFATAL_FAILURE(
            {
                MessageScript script;
                resposta = MostraMensagem(QStringLiteral("Surpresa"), mtAlerta, c.botoes);
            },
            "unexpected message [Alerta, buttons");
        EXPECT_EQ(resposta, c.resposta);
    }
}

TEST(MessageScript, MismatchedKindIsUnexpectedAndLeavesTheExpectationPending)
{
    const QStringList falhas = FailuresOf([] {
        MessageScript script;
        script.Expect(QStringLiteral("Texto"), mtErro, mbOk);
        MostraMensagem(QStringLiteral("Texto"), mtAlerta, mbOk);
    });
    // One wrong kind yields two failures: first the unexpected message, then the untouched
    // expectation when the script is destroyed.
    ASSERT_EQ(falhas.size(), 2) << falhas.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(falhas[0].contains(QStringLiteral("expected: [Erro, buttons 4] \"Texto\""))) << falhas[0].toStdString();
    EXPECT_TRUE(falhas[1].contains(QStringLiteral("never shown"))) << falhas[1].toStdString();
}

TEST(MessageScript, MissingMessageFailsAtTeardown)
{
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            script.Expect(QStringLiteral("Nunca mostrada"), mtInformacao);
        },
        "expected message never shown: [Informação, buttons 4] \"Nunca mostrada\"");
}

TEST(MessageScript, RestoresThePreviousPresenter)
{
    int chamadas = 0;
    PresenterGuard externo([&chamadas](const QString&, int, int) { return ++chamadas, mrSim; });
    {
        MessageScript script;
        script.Expect(QStringLiteral("dentro"), mtAlerta);
        MostraMensagem(QStringLiteral("dentro"), mtAlerta);
    }
    // Yes is the outer presenter's answer, whereas a script would have given the cautious No. The
    // count of 1 shows that "dentro" never reached the outer presenter.
    EXPECT_EQ(MostraMensagem(QStringLiteral("fora"), mtAlerta, mbSimNao), mrSim);
    EXPECT_EQ(chamadas, 1);
}
