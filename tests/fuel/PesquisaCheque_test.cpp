// The lookup of cheques received from a drawer, typed into the real dialog on a real till
// database.
#include "fuel/forms/PesquisaCheque.h"

#include "data/sql/PostoTeste.h"
#include "harness/DigitaCampo.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

using sql::teste::PostoTeste;

// Digits only, the form in which both the CLIENTE and the PRETERC rows hold it, so one typed
// document leads to the client's name and to the cheques. Its check digits, 09, are the right ones
// for 123456789.
const QString kCpf = QStringLiteral("12345678909");

// Every test starts from the same drawer with two cheques and a client record, then opens the real
// modal dialog and works it from inside a ModalDriver callback. The helpers below read and press
// the dialog's controls by object name.
class PesquisaCheque : public ::testing::Test {
protected:
    // The two cheques differ in number, value and both flags, with the flags crossed: 000101 is
    // not returned but LANCADO, 000102 the opposite. Swapping the two flag columns would therefore
    // change both expected rows.
    PesquisaCheque()
    {
        Cheque(QStringLiteral("000101"), QStringLiteral("N"), QStringLiteral("S"), 100);
        Cheque(QStringLiteral("000102"), QStringLiteral("S"), QStringLiteral("N"), 80.5);
        t.v.banco.Insere(QStringLiteral("CLIENTE"), {{{QStringLiteral("CODCLIENTE"), QStringLiteral("00000077")},
                                                      {QStringLiteral("NOME"), QStringLiteral("MARIA")},
                                                      {QStringLiteral("CGCCPF"), kCpf}}});
    }
    // Runs before the members are destroyed, so the check for windows left open happens while the
    // database is still there.
    ~PesquisaCheque() override { ExpectNoTopLevelWindow(); }

    // Only the four parameters vary between rows. The issue and entry dates are a month apart so
    // that the grid cannot exchange them unnoticed.
    void Cheque(const QString& numero, const QString& devolvido, const QString& lancado, double valor)
    {
        t.v.banco.Insere(QStringLiteral("PRETERC"), {{{QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                      {QStringLiteral("CODBANCO"), QStringLiteral("0001")},
                                                      {QStringLiteral("NOMEBANCO"), QStringLiteral("BANCO UM")},
                                                      {QStringLiteral("CODAGEN"), QStringLiteral("1234")},
                                                      {QStringLiteral("CONTA"), QStringLiteral("55-1")},
                                                      {QStringLiteral("NUMCHEQUE"), numero},
                                                      {QStringLiteral("DT_EMISSAO"), QDate(2024, 3, 1)},
                                                      {QStringLiteral("DT_ENTRADA"), QDate(2024, 4, 1)},
                                                      {QStringLiteral("SACADO"), QStringLiteral("MARIA")},
                                                      {QStringLiteral("CGCCPF"), kCpf},
                                                      {QStringLiteral("TELEFONE"), QStringLiteral("1133334444")},
                                                      {QStringLiteral("VLRCHEQUE"), valor},
                                                      {QStringLiteral("TIPOSERVICOCDL"), QStringLiteral("12")},
                                                      {QStringLiteral("PROTOCOLOCDL"), QStringLiteral("P9")},
                                                      {QStringLiteral("NUMAUTORIZACAO"), QStringLiteral("A7")},
                                                      {QStringLiteral("CHDEVOLVIDO"), devolvido},
                                                      {QStringLiteral("LANCADO"), lancado}}});
    }

    // Copies the grid as text, row by row, so one comparison covers row order, column order and
    // formatting. Every cell must hold an item, because its text is read without a check for null.
    static QList<QStringList> Grade(QWidget* d)
    {
        auto* grade = FindControl<QTableWidget>(d, QStringLiteral("GrdCheques"));
        QList<QStringList> linhas;
        for (int l = 0; l < grade->rowCount(); ++l) {
            QStringList linha;
            for (int c = 0; c < grade->columnCount(); ++c)
                linha << grade->item(l, c)->text();
            linhas << linha;
        }
        return linhas;
    }
    static QString Texto(QWidget* d, const char* nome)
    {
        return FindControl<QLineEdit>(d, QLatin1String(nome))->text();
    }
    static void Consulta(QWidget* d) { FindControl<QPushButton>(d, QStringLiteral("BtnConsulta"))->click(); }
    // Return is what makes the dialog take the document: the tests read the mask and the client's
    // name right after it, before the query button is pressed.
    static void Entra(QWidget* d, const QString& documento)
    {
        DigitaCampo(d, "EdtCgcCpf", documento);
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
    }

    PostoTeste t;
    MessageScript mensagens;
};

TEST_F(PesquisaCheque, CpfComMascaraOuSoDigitosAchaOsMesmosCheques)
{
    // The values both rows share, in grid order. The LANCADO column falls after the two dates, so
    // the list is split there with mid(0, 2) and mid(2). A row is 1 + 2 + 1 + 6 + 5 = 15 cells,
    // the column count checked further down.
    const QStringList comum{"01/03/2024", "01/04/2024", "MARIA", kCpf, "1133334444", "BANCO UM", "1234", "55-1"};
    const QList<QStringList> todos{QStringList{"Normal"} + comum.mid(0, 2) + QStringList{"Sim"} + comum.mid(2)
                                       + QStringList{"000101", "100,00", "12", "P9", "A7"},
                                   QStringList{"Devolvido"} + comum.mid(0, 2) + QStringList{"Não"} + comum.mid(2)
                                       + QStringList{"000102", "80,50", "12", "P9", "A7"}};
    for (const QString& digitado : {QStringLiteral("123.456.789-09"), kCpf}) {
        SCOPED_TRACE(digitado.toStdString());
        ModalDriver driver;
        // The expectation is set before the dialog is opened, because the call that opens it is
        // modal and the callback has to act while it is up.
        driver.Expect<TFPesquisaCheque>([&](TFPesquisaCheque* d) {
            Entra(d, digitado);
            EXPECT_EQ(Texto(d, "EdtCgcCpf"), QStringLiteral("123.456.789-09"));
            EXPECT_EQ(Texto(d, "EdtCliente"), QStringLiteral("00000077 - MARIA"));
            Consulta(d);
            EXPECT_EQ(Grade(d), todos);
            // Ticking the box is followed by a new query, which must leave only the returned
            // cheque, 000102.
            FindControl<QCheckBox>(d, QStringLiteral("ChkDevolvidos"))->setChecked(true);
            Consulta(d);
            EXPECT_EQ(Grade(d), todos.mid(1));
            FindControl<QPushButton>(d, QStringLiteral("BtnLimpar"))->click();
            // Clearing removes the rows but must keep the 15 columns.
            EXPECT_TRUE(Grade(d).isEmpty());
            EXPECT_EQ(FindControl<QTableWidget>(d, QStringLiteral("GrdCheques"))->columnCount(), 15);
            QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        TFPesquisaCheque::PesquisaCheque(nullptr);
        ASSERT_TRUE(driver.Finish());
    }
}

// One dialog session carries all the steps, so each case starts from what the one before left on
// screen.
TEST_F(PesquisaCheque, DocumentoRecusadoCnpjMascaradoESemCheques)
{
    ModalDriver driver;
    driver.Expect<TFPesquisaCheque>([&](TFPesquisaCheque* d) {
        Entra(d, kCpf);
        Consulta(d);
        // The grid is filled first on purpose: on an empty grid, the check that a refusal clears
        // it would prove nothing.
        ASSERT_EQ(Grade(d).size(), 2);
        struct Caso {
            const char* digitado;
            const char* mensagem;
        };
        // Nothing typed, a CPF whose last digit should be 9 and not 0, and a CNPJ of ones whose
        // first check digit should be 8: the weights add up to 58, 58 mod 11 is 3, and 11 - 3 is
        // 8.
        const Caso recusas[] = {
            {"", "O Cgc/Cpf não pode ficar em branco!"},
            {"123.456.789-00", "Cgc/Cpf inválido"},
            {"11.111.111/1111-11", "Cgc/Cpf inválido"},
        };
        for (const Caso& c : recusas) {
            SCOPED_TRACE(c.digitado);
            // The message is expected before the typing, since it comes up during the Return key.
            // Verifying inside the loop ties each message to its own case.
            mensagens.Expect(QString::fromUtf8(c.mensagem), mtInformacao);
            Entra(d, QString::fromUtf8(c.digitado));
            mensagens.VerifyAndClear();
            EXPECT_EQ(d->focusWidget()->objectName(), QStringLiteral("EdtCgcCpf"));
            EXPECT_TRUE(Grade(d).isEmpty());
            EXPECT_EQ(Texto(d, "EdtCliente"), QString());
        }
        // A valid CNPJ typed as bare digits gets the 14-digit mask. It belongs to no client, which
        // only shows in the name field; the query can still be made and answers with its own
        // message.
        Entra(d, QStringLiteral("11222333000181"));
        EXPECT_EQ(Texto(d, "EdtCgcCpf"), QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(Texto(d, "EdtCliente"), QStringLiteral("CLIENTE NÃO CADASTRADO!"));
        mensagens.Expect(QStringLiteral("Não há cheques predatados em aberto!"), mtInformacao);
        Consulta(d);
        mensagens.VerifyAndClear();
        EXPECT_TRUE(Grade(d).isEmpty());
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    TFPesquisaCheque::PesquisaCheque(nullptr);
    ASSERT_TRUE(driver.Finish());
}

} // namespace
