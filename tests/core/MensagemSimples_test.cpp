#include "core/forms/MensagemSimples.h"

#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "core/Mensagem.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

struct CasoTecla {
    const char* nome;
    int botoes;
    std::vector<Qt::Key> teclas; // the last one must answer; the others must not
    int resposta;
};

// Shows a message through the plain box and presses the keys; every key but the last must
// leave the box open.
int Responde(const CasoTecla& c, QStringList* botoesVisiveis = nullptr)
{
    PresenterGuard guarda(ApresentaMensagemSimples);
    ModalDriver driver;
    driver.Expect<TFMensagemSimples>([&](TFMensagemSimples* d) {
        if (botoesVisiveis)
            for (const char* nome : {"BtOk", "btSim", "btCanc"})
                if (!FindControl<QPushButton>(d, QString::fromLatin1(nome))->isHidden())
                    *botoesVisiveis << FindControl<QPushButton>(d, QString::fromLatin1(nome))->text();
        for (size_t i = 0; i + 1 < c.teclas.size(); ++i) {
            QTest::keyClick(KeyTarget(d), c.teclas[i]);
            EXPECT_TRUE(d->isVisible()) << "key " << i << " answered";
        }
        QTest::keyClick(KeyTarget(d), c.teclas.back());
    });
    const int r = MostraMensagem(QStringLiteral("Pergunta"), mtConfirmacao, c.botoes);
    EXPECT_TRUE(driver.Finish());
    return r;
}

} // namespace

TEST(MensagemSimples, KeysAnswerAsTheTillExpects)
{
    const CasoTecla casos[] = {
        {"yes-no F4 is Sim", mbSimNao, {Qt::Key_F4}, mrSim},
        {"yes-no F5 is Nao", mbSimNao, {Qt::Key_F5}, mrNao},
        {"yes-no Enter, Space, Esc answer nothing", mbSimNao,
         {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape, Qt::Key_F5}, mrNao},
        {"ok F4 is Ok", mbOk, {Qt::Key_F4}, mrOk},
        {"ok F5 and Enter answer nothing", mbOk, {Qt::Key_F5, Qt::Key_Return, Qt::Key_F4}, mrOk},
        {"yes-no F6 answers nothing", mbSimNao, {Qt::Key_F6, Qt::Key_F4}, mrSim},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Responde(c), c.resposta);
    }
    ExpectNoTopLevelWindow();
}

TEST(MensagemSimples, ShowsTheButtonsOfTheSet)
{
    QStringList simNao, ok;
    Responde({"", mbSimNao, {Qt::Key_F5}, mrNao}, &simNao);
    Responde({"", mbOk, {Qt::Key_F4}, mrOk}, &ok);
    EXPECT_EQ(simNao, QStringList({QStringLiteral("&Sim - F4"), QStringLiteral("&Não - F5")}));
    EXPECT_EQ(ok, QStringList({QStringLiteral("F4 -Ok")}));
}

TEST(MensagemSimples, CaptionIsTheKindAndCarriageReturnBreaksTheLine)
{
    const std::pair<int, QString> tipos[] = {{mtAlerta, QStringLiteral("Alerta")},
                                             {mtErro, QStringLiteral("Erro")},
                                             {mtInformacao, QStringLiteral("Informação")},
                                             {mtConfirmacao, QStringLiteral("Confirmação")}};
    for (const auto& [tipo, titulo] : tipos) {
        TFMensagemSimples d(QStringLiteral("linha 1\rlinha 2"), tipo, mbOk);
        EXPECT_EQ(d.windowTitle(), titulo);
        EXPECT_EQ(FindControl<QLabel>(&d, QStringLiteral("VpLabel"))->text(), QStringLiteral("linha 1\nlinha 2"));
    }
}

TEST(MensagemSimples, ClosingTheWindowAnswersCancelado)
{
    PresenterGuard guarda(ApresentaMensagemSimples);
    ModalDriver driver;
    driver.Expect<TFMensagemSimples>([](TFMensagemSimples* d) { d->close(); });
    EXPECT_EQ(MostraMensagem(QStringLiteral("Fechar"), mtAlerta, mbSimNao), mrCancelado);
    EXPECT_TRUE(driver.Finish());
}
