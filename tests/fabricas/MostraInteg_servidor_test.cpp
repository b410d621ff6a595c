// The upload's window over a real upload on the private server: it cannot be closed while
// the worker copies, puts the status line's "updating" up and then back, and answers OK
// only when the upload succeeded.
#include "fabricas/forms/MostraInteg.h"

#include "core/controle/Dialogos.h"
#include "data/integracao/IntegracaoTeste.h"
#include "data/integracao/IntegracaoTrabalho.h"
#include "harness/Espera.h"
#include "harness/MessageScript.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace integracao::teste;

// Runs the upload window once per case between two test databases, with a hook that holds the
// worker at its first unit while the test tries to close the window. A flag shared by the two
// threads then lets the worker go on. The dialog's answer, the status codes and the row counts on
// both sides are checked after the window has ended.
struct Caso {
    const char* nome;
    bool cupomJaNoServidor;
    bool ok;
};

class MostraIntegTest : public ::testing::TestWithParam<Caso> {};

TEST_P(MostraIntegTest, FechaSoAoFimEOkSoComSucesso)
{
    VORPANE_EXIGE_SERVIDOR();
    const Caso caso = GetParam();
    TestDatabase servidor(sql::teste::ParametrosServidor());
    TestDatabase local;
    local.Insere("VENDPDV", {Com(Cupom("000101"), {{"ITEM", "001"}})});
    local.Insere("ENCERRA", {Cupom("000101")});
    MessageScript mensagens;
    if (caso.cupomJaNoServidor) {
        // The same coupon is already closed on the server, so the upload is refused with the
        // message expected below.
        servidor.Insere("ENCERRA", {Cupom("000101")});
        mensagens.ExpectMatching("Este ECF Já foi atualizado no Servidor!", mtErro);
    }
    std::vector<int> status;
    // The receptor writes to a local vector, so the previous one is kept and put back before this
    // test ends.
    const ReceptorStatus anterior = DefineReceptorStatus([&](int codigo) { status.push_back(codigo); });
    // Atomic because the window's thread sets it while the worker's thread polls it.
    std::atomic<bool> solta{false};
    bool visivelAoFechar = false;
    TRegistroDialogo registro(Dialogos::MostraIntegracao, [&] {
        TFMostraInteg janela(Ligacoes(local, servidor));
        // the worker waits at its first unit until the window has been asked to close
        janela.Trabalho().DefineGancho(
            [&](const QString&, TDmIntegracao::Etapa) { AguardaCondicao([&] { return solta.load(); }); });
        // Queued before exec(), so it runs inside the dialog's own event loop.
        QTimer::singleShot(0, &janela, [&] {
            // A refused upload may be over before it is seen running, so either state ends the
            // wait.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return janela.Trabalho().EmAndamento() || janela.Trabalho().Terminado(); }, kLimiteEsperaMs));
            if (!janela.Trabalho().Terminado()) {
                QTest::keyClick(&janela, Qt::Key_Escape);
                janela.close();
                visivelAoFechar = janela.isVisible();
            }
            // Set in both cases, as a worker held in the hook would otherwise wait on.
            solta = true;
        });
        return janela.exec() == QDialog::Accepted;
    });
    EXPECT_EQ(Dialogos::MostraIntegracao.Abre(), caso.ok);
    DefineReceptorStatus(anterior);
    // Exactly two codes in this order: 25 while updating, then 1 to put the line back.
    EXPECT_EQ(status, (std::vector<int>{25, 1}));
    // On success the one VENDPDV row moves, from local 1 and server 0 to local 0 and server 1; on
    // refusal it stays in the local database.
    if (caso.ok) {
        EXPECT_TRUE(visivelAoFechar) << "the window closed while the upload ran";
        EXPECT_EQ(Conta(local, "VENDPDV"), 0);
        EXPECT_EQ(Conta(servidor, "VENDPDV"), 1);
    } else {
        EXPECT_EQ(Conta(local, "VENDPDV"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, MostraIntegTest,
                         ::testing::Values(Caso{"Sucesso", false, true}, Caso{"CupomJaEnviado", true, false}),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
