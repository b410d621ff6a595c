// The small operator dialogs driven by keys: each hands back one answer, and Esc always
// answers "nothing" whatever was chosen or typed before it.
#include "closing/caixa/forms/Turno.h"
#include "closing/operador/forms/CancItemAleat.h"
#include "closing/operador/forms/InfValotNFisc.h"
#include "closing/operador/forms/SelOpcao.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

namespace {

// Drives four small dialogs through real key and mouse events and checks the answer each static or
// member call hands back. A ModalDriver is told beforehand what to do once the dialog is up,
// because the call that opens it blocks until the dialog closes; hence the order Expect, call,
// Finish in each test. The item cancellation tests add a fixture with a queue of items and a
// message script, since that dialog also changes the sale and shows warnings.
TEST(Turno, EnterFicaComOEscolhidoEscRespondeZero)
{
    // Both keys follow the same click on RgTurno3, so the 0 expected for Esc cannot come from
    // nothing having been chosen.
    for (const auto& [nome, tecla, esperado] :
         {std::tuple{"Enter", Qt::Key_Return, 3}, std::tuple{"Esc", Qt::Key_Escape, 0}}) {
        SCOPED_TRACE(nome);
        ModalDriver modal;
        // The init-capture copies the key, since before C++20 a lambda cannot capture a structured
        // binding by name.
        modal.Expect<TFTurno>([tecla = tecla](TFTurno* d) {
            QTest::mouseClick(FindControl<QRadioButton>(d, QStringLiteral("RgTurno3")), Qt::LeftButton);
            QTest::keyClick(KeyTarget(d), tecla);
        });
        EXPECT_EQ(TFTurno::SelecionaTurno(nullptr), esperado);
        EXPECT_TRUE(modal.Finish());
    }
}

TEST(InfValotNFisc, ValorSoComOkEAcimaDeZero)
{
    // Amounts are typed with a decimal comma and come back as a double: "12,34" gives 12.34. A
    // confirmed zero and an Esc both give 0.0, so the caller cannot tell them apart.
    const struct {
        const char* nome;
        const char* digitado;
        Qt::Key tecla;
        double esperado;
    } casos[] = {{"ok", "12,34", Qt::Key_F4, 12.34},
                 {"zero", "0", Qt::Key_F4, 0.0},
                 {"esc depois de digitar", "12,34", Qt::Key_Escape, 0.0}};
    for (const auto& c : casos) {
        ModalDriver modal;
        modal.Expect<TFInfValotNFisc>([&c](TFInfValotNFisc* d) {
            QTest::keyClicks(FindControl<TNumEdit>(d, QStringLiteral("EdtValor")), QLatin1String(c.digitado));
            QTest::keyClick(KeyTarget(d), c.tecla);
        });
        EXPECT_DOUBLE_EQ(TFInfValotNFisc::InformaValor(nullptr), c.esperado) << c.nome;
        EXPECT_TRUE(modal.Finish()) << c.nome;
    }
}

TEST(SelOpcao, BotaoPressionadoOuZeroComEscNaMesmaInstancia)
{
    // One instance serves both calls, so the 2 of the first must not survive into the second,
    // where Esc has to give 0.
    TFSelOpcao dialogo;
    ModalDriver modal;
    modal.Expect<TFSelOpcao>([](TFSelOpcao* d) {
        auto* botao = FindControl<QPushButton>(d, QStringLiteral("BtOpcao2"));
        EXPECT_EQ(botao->text(), QStringLiteral("Por Data"));
        botao->click();
    });
    EXPECT_EQ(dialogo.SelecionaOpcao(QStringLiteral("Por COO"), QStringLiteral("Por Data")), 2);
    EXPECT_TRUE(modal.Finish());

    ModalDriver segunda;
    segunda.Expect<TFSelOpcao>([](TFSelOpcao* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Escape); });
    EXPECT_EQ(dialogo.SelecionaOpcao(QStringLiteral("Por COO"), QStringLiteral("Por Data")), 0);
    EXPECT_TRUE(segunda.Finish());
}

class CancItemAleat : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Items are numbered from 1 in the dialog but from 0 in the queue: number 2 is GetItem(1).
        for (const char* codigo : {"1", "2", "3"})
            ambiente.Enfileira(QLatin1String(codigo), 1, 1.0);
        ambiente.controle().SetIndiceItem(2); // the third item still waits for the item-sale thread
    }
    // Types the number over the proposed one (none: keeps it) and presses F4.
    static void Confirma(TFCancItemAleat* d, const QString& numero)
    {
        auto* campo = FindControl<TNumEdit>(d, QStringLiteral("EdtItem"));
        // The selection makes the typed digits replace the proposed number instead of being added
        // to it.
        if (!numero.isEmpty()) {
            campo->selectAll();
            QTest::keyClicks(campo, numero);
        }
        QTest::keyClick(campo, Qt::Key_F4);
    }

    SaleEnvironment ambiente;
    MessageScript mensagens;
};

TEST_F(CancItemAleat, PropoeOUltimoDaFilaERecusaOQueAindaNaoFoiVendido)
{
    // One warning for the proposed 3, queued but not sold yet, and one for 0, which is no item
    // number.
    mensagens.Expect(QStringLiteral("Item não encontrado ou inválido!"), mtAlerta)
        .Expect(QStringLiteral("Item não encontrado ou inválido!"), mtAlerta);
    ModalDriver modal;
    modal.Expect<TFCancItemAleat>([](TFCancItemAleat* d) {
        EXPECT_DOUBLE_EQ(FindControl<TNumEdit>(d, QStringLiteral("EdtItem"))->Value(), 3.0);
        Confirma(d, {});
        Confirma(d, QStringLiteral("0"));
        EXPECT_TRUE(d->isVisible()) << "refused: the dialog stays";
        Confirma(d, QStringLiteral("2"));
    });
    EXPECT_TRUE(TFCancItemAleat::CancelaItemAleatorio(nullptr));
    EXPECT_TRUE(modal.Finish());
    EXPECT_TRUE(ambiente.fila().GetItem(1)->GetCancelado());
    EXPECT_FALSE(ambiente.fila().GetItem(2)->GetCancelado());
}

TEST_F(CancItemAleat, CancelamentoRecusadoMantemODialogoAberto)
{
    // Position 0 is the item the dialog calls number 1.
    ambiente.fila().GetItem(0)->SetCancelado(true);
    mensagens.Expect(QStringLiteral("Item já cancelado!"), mtAlerta);
    ModalDriver modal;
    modal.Expect<TFCancItemAleat>([](TFCancItemAleat* d) {
        Confirma(d, QStringLiteral("1"));
        EXPECT_TRUE(d->isVisible());
        // The refusal leaves the dialog open, so Esc is what lets the blocking call return, with
        // false.
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    EXPECT_FALSE(TFCancItemAleat::CancelaItemAleatorio(nullptr));
    EXPECT_TRUE(modal.Finish());
}

} // namespace
