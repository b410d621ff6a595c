// Expenses paid out of the till, typed into the real dialog on a real till database.
#include "fuel/forms/LancaDespesa.h"

#include "core/config/forms/NumEdit.h"
#include "data/sql/PostoTeste.h"
#include "harness/DigitaCampo.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

using sql::teste::Linhas;
using sql::teste::PostoTeste;

// Types expenses into the real dialog and checks what reaches MVLANCDESP and the printer. Preenche
// fills a complete cash expense, Despesas reads the stored rows back as text, and the message
// script answers the dialog's questions along the way. The dialog stays open after a save or a
// refusal, so each test ends its steps with Esc; only then does LancaDespesas return and the rows
// and paper get their final check.
class LancaDespesa : public ::testing::Test {
protected:
    LancaDespesa() { t.posto.ContaCaixa(QStringLiteral("3010101"), QStringLiteral("LIMPEZA"), QStringLiteral("D")); }
    ~LancaDespesa() override { ExpectNoTopLevelWindow(); }

    // An expense paid in cash on the date, typed field by field as the operator does.
    static void Preenche(QWidget* d, const QString& data, const QString& valor)
    {
        DigitaCampo(d, "EdtData", data);
        DigitaCampo(d, "EdtConta", QStringLiteral("3010101"));
        // The history is typed in lower case, while the row and the receipt are expected to hold
        // "PANO".
        FindControl<QComboBox>(d, QStringLiteral("CmbHistorico"))->setFocus();
        TypeText(KeyTarget(d), QStringLiteral("pano"));
        // The same amount goes into the total and into the cash part, so the cash covers the whole
        // expense and the change cheque stays at 0.
        for (const char* nome : {"EdtValor", "EdtDinheiro"}) {
            auto* campo = FindControl<TNumEdit>(d, QLatin1String(nome));
            campo->setFocus();
            // Selecting everything makes the typing replace what the edit already holds instead of
            // adding to it.
            campo->selectAll();
            QTest::keyClicks(campo, valor);
        }
    }
    static QString Texto(QWidget* d, const char* nome)
    {
        return FindControl<QLineEdit>(d, QLatin1String(nome))->text();
    }
    // Each row comes back as texts in the column order listed here, so the expected Linhas must
    // follow the same order.
    Linhas Despesas()
    {
        return t.v.Le(QStringLiteral("MVLANCDESP"),
                      {QStringLiteral("DTMOVIMENTO"), QStringLiteral("CONTACX"), QStringLiteral("HISTORICO"),
                       QStringLiteral("VALOR"), QStringLiteral("VLRDINHEIRO"), QStringLiteral("VLRCHTROCO"),
                       QStringLiteral("CODTURNO"), QStringLiteral("CODVENDEDOR")});
    }

    PostoTeste t;
    MessageScript mensagens;
};

// The date is checked twice, when its box is left with Enter and again at OK. A date before the
// movement's is refused at both points, and a later one is accepted.
TEST_F(LancaDespesa, OntemRecusadoNoEnterENoOkAmanhaAceito)
{
    ModalDriver driver;
    driver.Expect<TFLancaDespesa>([&](TFLancaDespesa* d) {
        // No history has been registered in this test, so the list offers this placeholder as its
        // first item.
        EXPECT_EQ(FindControl<QComboBox>(d, QStringLiteral("CmbHistorico"))->itemText(0),
                  QStringLiteral("NÃO TEM HISTÓRICO"));
        EXPECT_EQ(Texto(d, "EdtData"), QStringLiteral("15/03/2024"));
        mensagens.Expect(QStringLiteral("A data do lançamento não pode ser inferior a data do movimento!"),
                         mtInformacao);
        // The date is typed as bare digits: 14032024 is 14/03/2024, one day before the 15/03/2024
        // the dialog opened with.
        DigitaCampo(d, "EdtData", QStringLiteral("14032024"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        mensagens.VerifyAndClear();
        EXPECT_EQ(d->focusWidget()->objectName(), QStringLiteral("EdtData"));

        // Preenche moves between the boxes with setFocus and never presses Enter on the date, so
        // yesterday's date gets as far as the check at OK.
        Preenche(d, QStringLiteral("14032024"), QStringLiteral("10,00"));
        // The wording at OK is "inferior que a data", while the check on Enter says "inferior a
        // data". The two texts differ and must be matched separately.
        mensagens.Expect(QStringLiteral("A data do lançamento não pode ser inferior que a data do movimento!"),
                         mtInformacao);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        mensagens.VerifyAndClear();
        // Unlike the refusal on Enter, which is only checked for its focus, the one at OK must
        // also put the movement's date back.
        EXPECT_EQ(Texto(d, "EdtData"), QStringLiteral("15/03/2024"));
        EXPECT_EQ(d->focusWidget()->objectName(), QStringLiteral("EdtData"));
        EXPECT_TRUE(Despesas().empty());

        // Only the date is typed again. The other boxes kept their contents through the refusal,
        // as the saved row with its 10,00 and "PANO" shows.
        DigitaCampo(d, "EdtData", QStringLiteral("16032024"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        EXPECT_EQ(d->focusWidget()->objectName(), QStringLiteral("EdtConta"));
        mensagens.Expect(QStringLiteral("Deseja imprimir comprovante?"), mtConfirmacao, mbSimNao, mrNao);
        mensagens.Expect(QStringLiteral("Lançamento de despesas efetuado com sucesso !"), mtInformacao);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        // A saved expense leaves the dialog open for another, so Esc is needed for LancaDespesas
        // to return.
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    TFLancaDespesa::LancaDespesas(nullptr);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(Despesas(), (Linhas{{"16/03/2024", "3010101", "PANO", "10", "10", "0", "01", "0001"}}));
    EXPECT_TRUE(t.v.impressora().papel.isEmpty()) << "no receipt asked for";
}

TEST_F(LancaDespesa, ComprovanteComoRelatorioGerencialEDialogoProntoParaOutra)
{
    t.posto.Historico(QStringLiteral("PAGO A FORNECEDOR"));
    // Taken before the save; the receipt's management report must carry this number plus one.
    const int grg = t.v.impressora().grg;
    ModalDriver driver;
    driver.Expect<TFLancaDespesa>([&](TFLancaDespesa* d) {
        Preenche(d, QStringLiteral("15032024"), QStringLiteral("60,00"));
        EXPECT_EQ(FindControl<QComboBox>(d, QStringLiteral("CmbConta"))->currentText(), QStringLiteral("LIMPEZA"));
        mensagens.Expect(QStringLiteral("Deseja imprimir comprovante?"), mtConfirmacao, mbSimNao, mrSim);
        mensagens.Expect(QStringLiteral("Lançamento de despesas efetuado com sucesso !"), mtInformacao);
        // Uses the button itself, where the other tests confirm with F4, so both ways to OK are
        // exercised.
        FindControl<QPushButton>(d, QStringLiteral("BtnOk"))->click();
        mensagens.VerifyAndClear();

        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget()->objectName(), QStringLiteral("EdtData"));
        EXPECT_EQ(Texto(d, "EdtData"), QStringLiteral("15/03/2024"));
        // The account box may still show the dots of its mask when empty, so they are removed
        // before the comparison.
        EXPECT_EQ(QString(Texto(d, "EdtConta")).remove(QLatin1Char('.')), QString());
        EXPECT_EQ(FindControl<QComboBox>(d, QStringLiteral("CmbConta"))->currentIndex(), -1);
        EXPECT_EQ(FindControl<QComboBox>(d, QStringLiteral("CmbHistorico"))->currentText(), QString());
        for (const char* nome : {"EdtValor", "EdtChTroco", "EdtDinheiro"})
            EXPECT_EQ(Texto(d, nome), QString()) << nome;
        // Both buttons must be usable again, or the operator could neither enter the next expense
        // nor leave.
        EXPECT_TRUE(FindControl<QPushButton>(d, QStringLiteral("BtnOk"))->isEnabled());
        EXPECT_TRUE(FindControl<QPushButton>(d, QStringLiteral("BtnCancelar"))->isEnabled());
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    TFLancaDespesa::LancaDespesas(nullptr);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(Despesas(), (Linhas{{"15/03/2024", "3010101", "PANO", "60", "60", "0", "01", "0001"}}));
    EXPECT_EQ(t.v.Conta(QStringLiteral("demaisdocumentosecf where Denominacao = 'RG'")), 1);
    EXPECT_EQ(t.v.Le(QStringLiteral("demaisdocumentosecf"), {QStringLiteral("GRG")}).front().front(),
              std::to_string(grg + 1));
    const QStringList papel = t.v.impressora().papel;
    // A rule of 48 dots, the same width as the centred title line.
    const QString pontos(48, QLatin1Char('.'));
    const qsizetype inicio = papel.indexOf(QStringLiteral("            COMPROVANTE DE DESPESAS             "));
    // At least 1, not 0, because the comparison starts at the line before the title. An index of
    // -1 means that no title was printed.
    ASSERT_GE(inicio, 1) << papel.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(papel.mid(inicio - 1, 9),
              (QStringList{pontos, "            COMPROVANTE DE DESPESAS             ", pontos,
                           "CONTA: 3010101 - LIMPEZA", "HISTÓRICO: PANO", "VALOR............: R$60,00",
                           "PGTO DINHEIRO....: R$60,00", "PGTO CHEQUE TROCO: R$0,00", pontos}));
}

TEST_F(LancaDespesa, GravacaoRecusadaLimpaSemComprovante)
{
    // Makes the database refuse the insert after the dialog has accepted every box. The trigger
    // names the exception, so the exception is created first.
    t.v.banco.con().ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
    t.v.banco.con().ExecutaDireto(
        QStringLiteral("CREATE TRIGGER RECUSA_DESPESA FOR MVLANCDESP BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END"));
    ModalDriver driver;
    driver.Expect<TFLancaDespesa>([&](TFLancaDespesa* d) {
        Preenche(d, QStringLiteral("15032024"), QStringLiteral("60,00"));
        // (?s) lets the dot match line breaks, which may stand between the dialog's text and the
        // database's. No receipt question is scripted, because none may follow a failed save.
        mensagens.ExpectMatching(QStringLiteral("(?s)^Erro ao gravar Registros\\. .*recusado pelo teste"),
                                 mtInformacao);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        mensagens.VerifyAndClear();
        EXPECT_TRUE(d->isVisible());
        // The boxes are emptied even though nothing was saved, and the dialog stays open, unlike
        // the manual fuelling's, which closes when its row is refused.
        EXPECT_EQ(Texto(d, "EdtValor"), QString());
        EXPECT_TRUE(FindControl<QPushButton>(d, QStringLiteral("BtnOk"))->isEnabled());
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    TFLancaDespesa::LancaDespesas(nullptr);
    ASSERT_TRUE(driver.Finish());
    EXPECT_TRUE(Despesas().empty());
    EXPECT_TRUE(t.v.impressora().papel.isEmpty());
}

} // namespace
