// The functions menu's TEF buttons over a scripted TEF client and printer: which of them
// the menu offers, the phone recharge and the cheque cancellation confirmed once their
// receipt is printed or undone when the operator gives up, and the dialogs' buttons
// opening what the services registered.
#include "closing/kit/DialogosTefMenu.h"
#include "closing/operador/forms/FunEcf.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/ClassTef.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"
#include "harness/TefRoteiro.h"

#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Clicks buttons in a real functions menu and checks the calls they lead to, in order, in the
// journal of a scripted TEF client and on the simulated printer's paper. The client's two
// overrides log the call and leave a receipt in Comprovante, and the confirmation or undoing is
// then logged in the same journal. The fixture installs the client in the global context and keeps
// a pointer to read that journal. A menu runs modally, so its driver must be given the expected
// actions before exec.
class TefMenu : public TefRoteiro {
public:
    bool RecargaCelularTef() override
    {
        diario << QStringLiteral("Recarga");
        Comprovante = {QStringLiteral("RECARGA 20,00")};
        return true;
    }
    bool CancelaTransacaoTef(int bandeira, const QString& id, double valor, const QString& rede,
                             const QString& documento, const QDate& data, const QString& hora) override
    {
        // A null date is logged as "-", so a call without one can be told from an empty text. The
        // cheque cancellation below gives "Cancela(0, CHEQUE, 0, , , -, )", with the network,
        // document and time empty.
        diario << QStringLiteral("Cancela(%1, %2, %3, %4, %5, %6, %7)")
                      .arg(bandeira)
                      .arg(id)
                      .arg(valor)
                      .arg(rede, documento, data.isNull() ? QStringLiteral("-") : data.toString(), hora);
        Comprovante = {QStringLiteral("CHEQUE CANCELADO")};
        return true;
    }
};

class FuncoesEcfTef : public ::testing::Test {
protected:
    FuncoesEcfTef()
    {
        auto tef = std::make_unique<TefMenu>();
        // The raw pointer is taken before the move, because InstalaTef receives the ownership and
        // tef is null afterwards.
        tef_ = tef.get();
        Contexto().InstalaTef(std::move(tef));
        ambiente.params().Tef.TIPOTEF = 2;
    }
    // The cast holds because the environment is built below with a ScriptedPrinter; another
    // printer there would make it invalid.
    ScriptedPrinter& impressora() const { return static_cast<ScriptedPrinter&>(ambiente.impressora()); }

    // Clicks the button in the menu; true when the menu closed after it.
    bool Clica(const QString& botao)
    {
        bool fechou = false;
        ModalDriver driver;
        driver.Expect<TFFunEcf>([&](TFFunEcf* menu) {
            FindControl<QPushButton>(menu, botao)->click();
            // Read before the reject below, so it tells whether the click itself closed the menu
            // and not the cleanup.
            fechou = !menu->isVisible();
            if (menu->isVisible())
                menu->reject();
        });
        TFFunEcf menu;
        menu.exec();
        EXPECT_TRUE(driver.Finish());
        return fechou;
    }

    SaleEnvironment ambiente{SaleEnvironment::DefaultIni(), std::make_unique<ScriptedPrinter>()};
    TefMenu* tef_ = nullptr;
};

TEST_F(FuncoesEcfTef, BotoesOferecidos)
{
    int aberturas = 0;
    // Registering this one dialog is what enables BtAdminTEF. BtCancTEF gets no dialog, so it is
    // expected to be disabled.
    TRegistroDialogo admin(DialogosFechamento::FuncoesAdministrativasTef, [&] { ++aberturas; });
    QMap<QString, bool> habilitados;
    ModalDriver driver;
    driver.Expect<TFFunEcf>([&](TFFunEcf* menu) {
        for (const char* nome : {"BtAdminTEF", "BtCancTEF", "BtRecargaCelular", "BtCancCheque"}) {
            auto* b = FindControl<QPushButton>(menu, QLatin1String(nome));
            // Both conditions are joined, so a hidden button also counts as not offered. They are
            // read while the menu is on screen, since isVisible is false for children of a window
            // not shown.
            habilitados.insert(QLatin1String(nome), b->isVisible() && b->isEnabled());
        }
        FindControl<QPushButton>(menu, QStringLiteral("BtAdminTEF"))->click();
        menu->reject();
    });
    TFFunEcf menu;
    menu.exec();
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(habilitados,
              (QMap<QString, bool>{
                  {"BtAdminTEF", true}, {"BtCancTEF", false}, {"BtRecargaCelular", true}, {"BtCancCheque", true}}))
        << "a dialog nobody registered stays disabled";
    // One click on BtAdminTEF must call the registered function exactly once.
    EXPECT_EQ(aberturas, 1);
}

TEST_F(FuncoesEcfTef, RecargaEChequeImpressosConfirmados)
{
    MessageScript script;
    EXPECT_FALSE(Clica(QStringLiteral("BtRecargaCelular"))) << "the menu stays";
    EXPECT_FALSE(Clica(QStringLiteral("BtCancCheque")));
    // The order is the point: each operation is confirmed before the next begins, so the second
    // "Confirma(0)" belongs to the cheque.
    EXPECT_EQ(tef_->diario, (QStringList{"Recarga", "Confirma(0)", "Cancela(0, CHEQUE, 0, , , -, )", "Confirma(0)"}));
    EXPECT_TRUE(impressora().papel.contains(QStringLiteral("RECARGA 20,00")));
    EXPECT_TRUE(impressora().papel.contains(QStringLiteral("CHEQUE CANCELADO")));
}

TEST_F(FuncoesEcfTef, ComprovanteNaoImpressoDesfaz)
{
    // Makes the printer refuse the receipt, which leads to the retry question; the scripted answer
    // mrNao is the operator giving up.
    impressora().Recusa(QStringLiteral("ImprimeComprovanteTef"));
    MessageScript script;
    script.Expect(QStringLiteral("Impressora Não Responde. Tentar Novamente?"), mtConfirmacao, mbSimNao, mrNao);
    Clica(QStringLiteral("BtRecargaCelular"));
    // The recharge was already approved by then, so it has to be undone: the journal ends in
    // NaoConfirma and holds no Confirma.
    EXPECT_EQ(tef_->diario, (QStringList{"Recarga", "NaoConfirma(-1)"}));
}

} // namespace
