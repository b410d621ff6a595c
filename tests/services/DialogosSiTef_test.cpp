// The SiTef client's dialogs offscreen, moved by keys: the answer's minimum length, the
// supervisor password, the amount typed from the cents up, "Voltar", and the cheque's
// fields zero-padded as they are left, and the long message viewer.
#include "harness/BaseFolder.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "services/forms/InfConsultaCdc.h"
#include "services/forms/InfConsultaChequeTef.h"
#include "services/forms/InfTefDedicado.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <gtest/gtest.h>

namespace {

// Opens the request, acts inside it, then leaves with Esc when it is still open.
TRespostaTef Solicita(const sitef::Solicitacao& s, const std::function<void(TFInfTefDedicado*)>& acao)
{
    // The action is registered before the dialog runs, because Solicita returns only once the
    // dialog has ended. Whatever a test wants to know about the open window has to be read inside
    // the action.
    ModalDriver driver;
    driver.Expect<TFInfTefDedicado>([&](TFInfTefDedicado* d) {
        acao(d);
        // An action that confirmed or went back has already closed the window. Esc is only for one
        // still open, such as a refused password, and ends it as Cancelado.
        if (d->isVisible())
            QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    TFInfTefDedicado dialogo;
    const TRespostaTef r = dialogo.Solicita(s);
    EXPECT_TRUE(driver.Finish());
    return r;
}

// Returns the text by value, so a test can still compare it after the dialog is destroyed.
QString TextoRotulo(QWidget* d, const char* nome)
{
    return FindControl<QLabel>(d, QLatin1String(nome))->text();
}

} // namespace

// The request sets a minimum of 4 characters. Three typed characters must leave OK disabled and
// both confirming keys without effect; the fourth makes the length equal to the minimum and Enter
// then confirms.
TEST(InfTefDedicado, MinimoLiberaOOk)
{
    TempBaseFolder base;
    // Both flags start at the opposite of what is expected, so the test fails if the action never
    // ran.
    bool okAntes = true;
    bool abertoAntes = false;
    QString titulo;
    const TRespostaTef r =
        Solicita({QString(), QStringLiteral("DIGITE O CODIGO"), 0, 21, 4, 6}, [&](TFInfTefDedicado* d) {
            // The request carries no title of its own, and the label then shows the default one
            // checked below.
            titulo = TextoRotulo(d, "LbTitulo");
            QTest::keyClicks(KeyTarget(d), QStringLiteral("123"));
            okAntes = FindControl<QPushButton>(d, QStringLiteral("BtOk"))->isEnabled();
            QTest::keyClick(KeyTarget(d), Qt::Key_Return);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            abertoAntes = d->isVisible();
            QTest::keyClicks(KeyTarget(d), QStringLiteral("4"));
            QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        });
    EXPECT_EQ(titulo, QStringLiteral("TEF DEDICADO"));
    EXPECT_FALSE(okAntes);
    EXPECT_TRUE(abertoAntes) << "Enter and F4 do nothing below the minimum";
    EXPECT_EQ(r.fim, TRespostaTef::Fim::Confirmado);
    EXPECT_EQ(r.texto, QStringLiteral("1234"));
}

// The same request runs twice, first with no password registered and then with one, so the
// difference in outcome comes from the ini file alone.
TEST(InfTefDedicado, SenhaDoSupervisor)
{
    TempBaseFolder base;
    const sitef::Solicitacao senha{QStringLiteral("SUPERVISOR"), QStringLiteral("SENHA"), 500, 30, 1, 8};
    QString informacao;
    bool aberto = false;
    const TRespostaTef semSenha = Solicita(senha, [&](TFInfTefDedicado* d) {
        // This is the password registered later on. Its refusal here is therefore due to the
        // missing registration and not to a wrong value.
        QTest::keyClicks(KeyTarget(d), QStringLiteral("4321"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        informacao = TextoRotulo(d, "LbInformacao");
        aberto = d->isVisible();
    });
    EXPECT_EQ(informacao,
              QStringLiteral("\rSenha do supervisor não cadastrada !\rVerificar cadastro na configuração do ECF"));
    EXPECT_TRUE(aberto);
    EXPECT_EQ(semSenha.fim, TRespostaTef::Fim::Cancelado);

    // Written between the two runs: any earlier and the first dialog would find a password and
    // never report that it is missing.
    base.WriteIni(QStringLiteral("VorpaneTEF.Ini"), QStringLiteral("[TEF_DEDICADO]\nSENHASUPERVISOR=4321"));
    QString eco, restante;
    const TRespostaTef certa = Solicita(senha, [&](TFInfTefDedicado* d) {
        QTest::keyClicks(KeyTarget(d), QStringLiteral("1111"));
        // The echo is read before Enter, since the refusal clears what was typed.
        eco = TextoRotulo(d, "LbResposta");
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        informacao = TextoRotulo(d, "LbInformacao");
        restante = FindControl<QLineEdit>(d, QStringLiteral("EdtResposta"))->text();
        // A wrong attempt leaves the dialog usable: the right password goes into the emptied
        // field, and F4 confirms as Enter does elsewhere.
        QTest::keyClicks(KeyTarget(d), QStringLiteral("4321"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(eco, QStringLiteral("****"));
    EXPECT_EQ(informacao, QStringLiteral("\rSenha do supervisor inválida !\rTente novamente"));
    EXPECT_EQ(restante, QString()) << "the wrong password is cleared";
    EXPECT_EQ(certa.fim, TRespostaTef::Fim::Confirmado);
}

// The last two digits typed are the cents, so 1234 becomes 12,34 with no comma typed. The echo and
// the returned text have the same form.
TEST(InfTefDedicado, ValorDigitadoDosCentavosEVoltar)
{
    TempBaseFolder base;
    QString eco;
    const TRespostaTef valor = Solicita({QStringLiteral("VALOR"), QString(), 0, 34, 0, 10}, [&](TFInfTefDedicado* d) {
        QTest::keyClicks(KeyTarget(d), QStringLiteral("1234"));
        eco = TextoRotulo(d, "LbResposta");
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
    });
    EXPECT_EQ(eco, QStringLiteral("12,34"));
    EXPECT_EQ(valor.texto, QStringLiteral("12,34"));
    EXPECT_EQ(valor.fim, TRespostaTef::Fim::Confirmado);

    // The button is pressed with nothing typed. The result must be Voltar, which callers can tell
    // apart from the Cancelado that Esc gives.
    const TRespostaTef volta = Solicita({QStringLiteral("MENU"), QString(), 0, 21, 0, 2}, [](TFInfTefDedicado* d) {
        FindControl<QPushButton>(d, QStringLiteral("BtVoltar"))->click();
    });
    EXPECT_EQ(volta.fim, TRespostaTef::Fim::Voltar);
}

// Each Enter leaves a field and pads it with zeros to its width, and the answer is the padded
// fields joined behind a prefix.
TEST(InfConsultaChequeTEF, CamposPreenchidosComZeros)
{
    QStringList mostrados;
    ModalDriver driver;
    driver.Expect<TFInfConsultaChequeTEF>([&](TFInfConsultaChequeTEF* d) {
        // One entry for each field in the order of focus. The empty ones still need their Enter,
        // or the later texts would land in the wrong field.
        for (const char* texto : {"", "1", "12", "", "345", "", "", ""}) {
            QTest::keyClicks(KeyTarget(d), QString::fromLatin1(texto));
            QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        }
        for (const char* nome : {"Banco", "Agencia", "ContaCorrente"})
            mostrados << FindControl<QLineEdit>(d, QLatin1String(nome))->text();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    TFInfConsultaChequeTEF dialogo;
    const TRespostaTef r = dialogo.Solicita(QStringLiteral("DADOS DO CHEQUE"));
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(mostrados, (QStringList{"001", "0012", "0000000345"}));
    EXPECT_EQ(r.fim, TRespostaTef::Fim::Confirmado);
    // Reads as the prefix 0:, then 000 for the first empty field, 001, 0012, 0 for the empty
    // fourth, 0000000345, and eight zeros for the last three: 2+3+3+4+1+10+8 = 31 characters.
    EXPECT_EQ(r.texto, QStringLiteral("0:00000100120000000034500000000"));
    EXPECT_EQ(r.texto.size(), 31);
}

// The long message whole and read-only; Esc leaves it up, F4 closes it.
TEST(InfConsultaCDC, MostraOTextoInteiroEFechaSoComF4)
{
    // Forty numbered lines make a lost or cut line show up in the comparison, which also covers
    // the final line break.
    QString texto;
    for (int i = 1; i <= 40; ++i)
        texto += QStringLiteral("LINHA %1 DA CONSULTA DE CREDITO DIRETO AO CONSUMIDOR\n").arg(i);
    QString mostrado;
    bool somenteLeitura = false;
    bool abertoDepoisDoEsc = false;
    bool abertoDepoisDoF4 = true;
    ModalDriver driver;
    driver.Expect<TFInfConsultaCDC>([&](TFInfConsultaCDC* d) {
        auto* mensagem = FindControl<QTextEdit>(d, QStringLiteral("Mensagem"));
        mostrado = mensagem->toPlainText();
        somenteLeitura = mensagem->isReadOnly();
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        abertoDepoisDoEsc = d->isVisible();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        abertoDepoisDoF4 = d->isVisible();
        // Reached only when F4 failed to close the window. It ends the modal loop so the test can
        // report the failure, and it runs after the flag was read, so it cannot hide it.
        if (d->isVisible())
            d->accept();
    });
    TFInfConsultaCDC dialogo;
    dialogo.Mostra(texto);
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(mostrado, texto);
    EXPECT_TRUE(somenteLeitura);
    EXPECT_TRUE(abertoDepoisDoEsc);
    EXPECT_FALSE(abertoDepoisDoF4);
}
