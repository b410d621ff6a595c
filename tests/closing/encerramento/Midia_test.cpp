// The media question: skipped when the shop does not ask or an order was imported; a
// typed code checked on Enter and again at OK; an empty code accepted; Esc writes nothing.
#include "closing/encerramento/forms/Midia.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "fabricas/forms/DialogosFechamento.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

// Opens the real media dialog over a test sale and checks what PerguntaMidia returns and which
// media code ends up in the closing record. The constructor gives the printer a new record, turns
// the question on and registers two codes. Responde then scripts the modal dialog, typing a code
// and pressing keys, and CodMidia reads the result back.
class Midia : public ::testing::Test {
protected:
    Midia()
    {
        // The new record starts with no media code, so an empty CodMidia at the end of a test
        // shows that nothing was written.
        ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        ParamsEcf()->ParaTlm.PedirMidiaPDV = true;
        ambiente.banco().midias = {{QStringLiteral("0007"), QStringLiteral("JORNAL")},
                                   {QStringLiteral("0012"), QStringLiteral("RADIO")}};
    }

    static QString CodMidia() { return ImpressoraFiscal()->Encerramento()->GetCodMidia(); }

    // Types into the code field, then presses each key in turn.
    static bool Responde(const QString& digitado, QList<Qt::Key> teclas)
    {
        // Set up before the question is asked: PerguntaMidia runs a modal dialog and returns after
        // the scripted keys have closed it.
        ModalDriver driver;
        driver.Expect<TFMidia>([&](TFMidia* d) {
            auto* codigo = FindControl<QLineEdit>(d, QStringLiteral("CodigoMidia"));
            QTest::keyClicks(codigo, digitado);
            for (const Qt::Key tecla : teclas)
                QTest::keyClick(KeyTarget(d), tecla);
        });
        const bool resposta = TFMidia::PerguntaMidia(nullptr);
        EXPECT_TRUE(driver.Finish());
        return resposta;
    }

    SaleEnvironment ambiente;
};

TEST_F(Midia, SemPerguntaQuandoDesligadaOuPedidoImportado)
{
    struct Caso {
        const char* nome;
        bool pedir;
        QString pedido;
    };
    // A skipped question returns true, the same answer as an accepted one. The second case leaves
    // the question on, so the order code alone has to suppress it.
    for (const Caso& c : {Caso{"desligada", false, QString()}, Caso{"pedido", true, QStringLiteral("000123")}}) {
        ParamsEcf()->ParaTlm.PedirMidiaPDV = c.pedir;
        ImpressoraFiscal()->Encerramento()->GetPedido()->SetCodigo(c.pedido);
        EXPECT_TRUE(TFMidia::PerguntaMidia(nullptr)) << c.nome;
        EXPECT_EQ(CodMidia(), QString()) << c.nome;
    }
    ExpectNoTopLevelWindow();
}

TEST_F(Midia, CodigoConfirmadoComEnterCompletadoComZeros)
{
    // Opening through the DialogosFechamento entry, not through TFMidia directly, also checks that
    // RegistraDialogosFechamento ties that entry to the real dialog.
    TRegistroDialogo guarda(DialogosFechamento::PerguntaMidia, {});
    RegistraDialogosFechamento();
    ModalDriver driver;
    driver.Expect<TFMidia>([](TFMidia* d) {
        auto* codigo = FindControl<QLineEdit>(d, QStringLiteral("CodigoMidia"));
        QTest::keyClicks(codigo, QStringLiteral("7"));
        QTest::keyClick(codigo, Qt::Key_Return);
        EXPECT_EQ(codigo->text(), QStringLiteral("0007"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_TRUE(DialogosFechamento::PerguntaMidia.Abre());
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(CodMidia(), QStringLiteral("0007"));
}

TEST_F(Midia, EscNaoGravaNada)
{
    // The 7 would match 0007 if confirmed, so the empty code is due to Esc and not to a failed
    // lookup.
    EXPECT_FALSE(Responde(QStringLiteral("7"), {Qt::Key_Escape}));
    EXPECT_EQ(CodMidia(), QString());
}

TEST_F(Midia, OkComCodigoVazioAceito)
{
    EXPECT_TRUE(Responde(QString(), {Qt::Key_F4}));
    EXPECT_EQ(CodMidia(), QString());
}

TEST_F(Midia, OkRepeteAVerificacaoDoCodigo)
{
    MessageScript script;
    script.Expect(QStringLiteral("Tipo de mídia não cadastrado !"), mtInformacao);
    ModalDriver driver;
    driver.Expect<TFMidia>([](TFMidia* d) {
        auto* codigo = FindControl<QLineEdit>(d, QStringLiteral("CodigoMidia"));
        QTest::keyClicks(codigo, QStringLiteral("9"));
        // F4 is pressed with no Enter before it, so the message has to come from the check at OK;
        // 9 matches neither registered code.
        QTest::keyClick(codigo, Qt::Key_F4);
        EXPECT_TRUE(d->isVisible()) << "an unregistered code keeps the dialog open";
        EXPECT_TRUE(codigo->hasFocus());
        // The refused OK leaves the modal dialog running; Esc ends it and makes the question
        // return false.
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    EXPECT_FALSE(TFMidia::PerguntaMidia(nullptr));
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(CodMidia(), QString());
}

} // namespace
