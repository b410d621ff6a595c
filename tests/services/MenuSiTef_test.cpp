// The functions menu's recharge and cheque-cancellation buttons with TIPOTEF 2, over the
// SiTef client and the stand-in library: what the library is asked to start, and the
// transaction finalised with 1 once its receipt printed, with 0 when the operator gives up.
#include "TefDedicadoTeste.h"

#include "closing/operador/forms/FunEcf.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"

#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

const QStringList kIniciaMenu = {"modalidade", "valor", "cupom", "restricoes"};

class MenuSiTef : public ::testing::Test {
protected:
    MenuSiTef()
    {
        ambiente.params().Tef.TIPOTEF = 2;
        Contexto().InstalaTef(std::make_unique<TTefDedicado>());
        const QJsonArray recibo = {Passo(0, 121, QStringLiteral("COMPROVANTE SITEF\n"))};
        t.Modalidade(300, recibo);
        t.Modalidade(200, recibo);
    }
    ScriptedPrinter& impressora() const { return static_cast<ScriptedPrinter&>(ambiente.impressora()); }

    // The button clicked in the open menu, which then is closed.
    void Clica(const char* botao)
    {
        ASSERT_TRUE(Tef()->GerenciadorAtivo(0)) << "as the start-up's check leaves it";
        ModalDriver driver;
        bool oferecido = false;
        driver.Expect<TFFunEcf>([&](TFFunEcf* menu) {
            auto* b = FindControl<QPushButton>(menu, QLatin1String(botao));
            oferecido = b->isVisible() && b->isEnabled();
            b->click();
            if (menu->isVisible())
                menu->reject();
        });
        TFFunEcf menu;
        menu.exec();
        EXPECT_TRUE(driver.Finish());
        EXPECT_TRUE(oferecido) << botao;
    }

    SaleEnvironment ambiente{SaleEnvironment::DefaultIni(), std::make_unique<ScriptedPrinter>()};
    TefDedicadoTeste t{&ambiente.pasta};
};

} // namespace

TEST_F(MenuSiTef, RecargaImpressaFinalizadaComUm)
{
    MessageScript script;
    Clica("BtRecargaCelular");
    EXPECT_EQ(t.Chamadas("IniciaFuncaoSiTefInterativo", kIniciaMenu), QStringList{"300|0||[10;11;12;13;14]"});
    EXPECT_EQ(t.Chamadas("FinalizaTransacaoSiTefInterativo", {"confirma"}), QStringList{"1"});
    EXPECT_TRUE(impressora().papel.contains(QStringLiteral("COMPROVANTE SITEF")));
}

TEST_F(MenuSiTef, RecargaNaoImpressaDesfeitaComZero)
{
    impressora().Recusa(QStringLiteral("ImprimeComprovanteTef"));
    MessageScript script;
    script.Expect(QStringLiteral("Impressora Não Responde. Tentar Novamente?"), mtConfirmacao, mbSimNao, mrNao);
    Clica("BtRecargaCelular");
    EXPECT_EQ(t.Chamadas("FinalizaTransacaoSiTefInterativo", {"confirma"}), QStringList{"0"});
    EXPECT_FALSE(impressora().papel.contains(QStringLiteral("COMPROVANTE SITEF")));
}

// The cheque cancellation goes as modality 200 with the cheque restrictions.
TEST_F(MenuSiTef, CancelamentoDeChequeComRestricoesDeCheque)
{
    MessageScript script;
    Clica("BtCancCheque");
    EXPECT_EQ(t.Chamadas("IniciaFuncaoSiTefInterativo", kIniciaMenu),
              QStringList{"200|0||[15;20;25;31;32;33;34;35;36;40]"});
    EXPECT_EQ(t.Chamadas("FinalizaTransacaoSiTefInterativo", {"confirma"}), QStringList{"1"});
    EXPECT_TRUE(impressora().papel.contains(QStringLiteral("COMPROVANTE SITEF")));
}
