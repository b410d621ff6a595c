// The supervisor release driven by keys through the sale controller's seam: only a
// confirmed dialog compares, in the stored password's upper case; every other close is
// refused; the password never reaches the log or a message.
#include "closing/DialogosFechamentoReais.h"
#include "closing/kit/Direitos.h"
#include "closing/operador/forms/SenhaLib.h"
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classOperador.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Opens the real release dialog through the sale controller, answers it with simulated keys and
// checks the decision, the alerts and the log. Responde fills in and closes one dialog, Solicita
// wraps it in a driver and returns the controller's answer, and the rights test reaches the same
// dialog through LiberaFuncao. The stored password sits in the shared parameters and has to be set
// before the dialog is asked for. Expected alerts must likewise be scripted before the call that
// shows them.
#define T QStringLiteral

// Switches the log on by adding a line after the terminal number. If the default text no longer
// held exactly "PDV=01" and a line break, replace would change nothing and the log would stay off.
QString IniComLog()
{
    return SaleEnvironment::DefaultIni().replace(T("PDV=01\n"), T("PDV=01\nLOG=SIM\n"));
}

// The ways to close the dialog; Enter and BotaoOk confirm, and the other three must be refused
// even with the right password.
enum class Fecho { Enter, BotaoOk, Esc, Cancelar, Janela };

class Liberacao : public ::testing::Test {
protected:
    // Runs after each test and checks that no dialog was left open on screen.
    ~Liberacao() override { ExpectNoTopLevelWindow(); }

    // Types over the filler (nullptr: erases it), then closes the dialog.
    static void Responde(TFSenhaLib* d, const char* digitada, Fecho fecho)
    {
        auto* campo = FindControl<QLineEdit>(d, T("EdtSenha"));
        EXPECT_EQ(campo->text(), T("975318642Q")) << "the filler is set on show";
        // The null pointer is a separate request, to erase the field, and has to be tested first
        // because fromLatin1 would turn it into a string with nothing to type.
        if (digitada)
            QTest::keyClicks(campo, QString::fromLatin1(digitada));
        else
            QTest::keyClick(campo, Qt::Key_Delete);
        switch (fecho) {
        case Fecho::Enter:
            QTest::keyClick(campo, Qt::Key_Return);
            break;
        case Fecho::BotaoOk:
            FindControl<QPushButton>(d, T("btOkReceber"))->click();
            break;
        case Fecho::Esc:
            QTest::keyClick(campo, Qt::Key_Escape);
            break;
        case Fecho::Cancelar:
            FindControl<QPushButton>(d, T("btCancReceber"))->click();
            break;
        case Fecho::Janela:
            d->close();
            break;
        }
    }

    // The expectation is set before SolicitaLiberacao because that call blocks until the dialog
    // closes; the driver answers from inside it.
    bool Solicita(const char* digitada, Fecho fecho)
    {
        ModalDriver driver;
        driver.Expect<TFSenhaLib>([&](TFSenhaLib* d) { Responde(d, digitada, fecho); });
        const bool liberada = ControlePDV()->SolicitaLiberacao();
        EXPECT_TRUE(driver.Finish());
        return liberada;
    }

    QString Log() const { return QString::fromLatin1(ambiente.pasta.ReadBytes(T("VORPANEECF.LOG"))); }

    SaleEnvironment ambiente{IniComLog()};
    DialogosFechamentoReais dialogos;
};

TEST_F(Liberacao, SoOOkCompara)
{
    // The cancelled rows carry the right password, so only the way of closing can explain the
    // refusal. In one of them the stored "975318642q" in upper case equals the dialog's filler, so
    // a comparison made on Cancel would release it.
    const struct {
        const char* nome;
        const char* guardada;
        const char* digitada;
        Fecho fecho;
        bool liberada;
    } casos[] = {
        {"minúsculas dos dois lados", "gerente", "gerente", Fecho::Enter, true},
        {"botão Ok", "Gerente", "GERENTE", Fecho::BotaoOk, true},
        {"errada", "gerente", "gerenta", Fecho::Enter, false},
        {"Esc com a certa", "gerente", "gerente", Fecho::Esc, false},
        {"Cancelar com a certa", "gerente", "gerente", Fecho::Cancelar, false},
        {"fechar a janela com a certa", "gerente", "gerente", Fecho::Janela, false},
        {"Cancelar com a guardada igual ao preenchimento", "975318642q", "975318642Q", Fecho::Cancelar, false},
        {"vazia sem apagar", "", "", Fecho::Enter, false},
        {"vazia apagada", "", nullptr, Fecho::Enter, true},
    };
    for (const auto& c : casos) {
        ambiente.params().ParaCad.SenhaLibECF = QString::fromLatin1(c.guardada);
        MessageScript script;
        // A release must pass without any message, so only refused rows script the alert.
        if (!c.liberada)
            script.Expect(T("Senha Incorreta!"), mtAlerta);
        EXPECT_EQ(Solicita(c.digitada, c.fecho), c.liberada) << c.nome;
        // Checked for each row, so an alert that did not appear is reported in the row it belongs
        // to.
        script.VerifyAndClear();
    }
}

TEST_F(Liberacao, SenhaNuncaNoLogNemNasMensagens)
{
    ambiente.params().ParaCad.SenhaLibECF = T("segredo7");
    // Puts a known line in the log, which is looked for below to prove that the log is being
    // written.
    Funcoes()->GravaLog(T("inicio da verificacao"));
    MessageScript script;
    script.Expect(T("Senha Incorreta!"), mtAlerta);
    EXPECT_TRUE(Solicita("segredo7", Fecho::Enter));
    EXPECT_FALSE(Solicita("quase7", Fecho::Enter));
    // With the log off, the search for passwords would find nothing and pass without testing
    // anything, so the test stops here.
    ASSERT_TRUE(Log().contains(T("inicio da verificacao"))) << "the log is on";
    // Joins the log and the messages shown into one text, so a single search covers both.
    const QString vistos = Log() + script.Shown().join(u'\n');
    // Both the accepted and the refused password are searched for, ignoring case, because the
    // comparison uses an upper case form that could leak just as well.
    for (const QString& segredo : {T("segredo7"), T("quase7")})
        EXPECT_FALSE(vistos.contains(segredo, Qt::CaseInsensitive)) << segredo.toStdString();
}

// A function guarded by a right: the release decides for an operator without it.
TEST_F(Liberacao, PeloAuxiliarDeDireitos)
{
    ambiente.params().ParaCad.SenhaLibECF = T("gerente");
    // A newly built operator has no right to cancel items, so LiberaFuncao has to ask for the
    // release.
    ambiente.controle().SetOperador(std::make_unique<TOperador>());
    ModalDriver driver;
    // Two dialogs are queued and answered in order: the first with the right password, the second
    // with a wrong one.
    driver.Expect<TFSenhaLib>([](TFSenhaLib* d) { Responde(d, "gerente", Fecho::Enter); })
        .Expect<TFSenhaLib>([](TFSenhaLib* d) { Responde(d, "outra", Fecho::Enter); });
    EXPECT_TRUE(LiberaFuncao(&TOperador::GetCancelaItem));
    MessageScript script;
    // A refusal gives two alerts in this order, first from the password dialog and then from the
    // rights check. The script is created after the first call, which should show none.
    script.Expect(T("Senha Incorreta!"), mtAlerta).Expect(T("Você não tem permissão para usar esta função!"), mtAlerta);
    EXPECT_FALSE(LiberaFuncao(&TOperador::GetCancelaItem));
    EXPECT_TRUE(driver.Finish());
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
