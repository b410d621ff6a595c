// The cheque capture and the reader-layout dialog offscreen on a real till database: the
// line read at its 34th character, the bank's layout from its ConfLeitor row, the layout
// dialog storing one, and the checks "Ok" runs in their order.
#include "services/forms/CapturaCheque.h"

#include "core/config/forms/NumEdit.h"
#include "core/registros/classCheque.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "data/sql/VendaTeste.h"
#include "harness/ColaCampo.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "services/forms/ConfLeitor.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

using sql::teste::VendaTeste;

//                                     1234567890123456789012345678901234
const QString kLinhaCheque = QStringLiteral("<23712345<0180000855>412345678901:");
// Asked when a line is read for a bank with no ConfLeitor row. "Sim" opens the layout dialog,
// "Não" clears the capture.
const QString kConfigurar = QStringLiteral("O Banco 0237 não está configurado para a leitora. Deseja configurar?");
// The layout dialog's answer to its buttons while no line has been passed.
const QString kSemLinha = QStringLiteral("Favor passar o cheque no leitor para iniciar a configuração");
// The check digits are right, so this CPF passes validation; the one used in the invalid-CPF test
// does not.
const QString kCpf = QStringLiteral("52998224725");

// The names are the controls' Qt object names, so renaming a control in the form breaks the tests
// that ask for it.
QLineEdit* Edit(QWidget* d, const char* nome)
{
    return FindControl<QLineEdit>(d, QLatin1String(nome));
}

// click() runs the button's handlers before it returns, so the fields can be read on the next
// line. On a disabled button it does nothing.
void Clica(QWidget* d, const char* nome)
{
    FindControl<QPushButton>(d, QLatin1String(nome))->click();
}

// The reader types the line into the focused edit, one character at a time.
void PassaCheque(QWidget* d, const QString& linha)
{
    // Each character arrives as a key press of its own, so the dialog sees the line grow and
    // reacts within the keystroke that completes it; the results are there when this returns.
    QLineEdit* codBarra = Edit(d, "CodBarra");
    codBarra->setFocus();
    QTest::keyClicks(codBarra, linha);
}

// Sets up one bank and one customer, with helpers to store a reader layout and to run the capture
// dialog from start to close. No layout is stored at first, so a test that does not want the
// configuration question must call Leiaute() first.
class CapturaCheque : public ::testing::Test {
protected:
    CapturaCheque()
    {
        // Both checks start switched off, so they cannot disturb the tests about other rules; the
        // tests that need them turn them on. With the limit off, cheques of 50,00 and 100,00 pass
        // although the customer's limit is 10,00.
        v.params().ParaFat.ChecaLimiteCliente = QStringLiteral("N");
        v.params().ParaCad.BloqCgcInvCli = QStringLiteral("N");
        v.banco.Insere(QStringLiteral("Bancos"), {{{QStringLiteral("CodBanco"), QStringLiteral("0237")},
                                                   {QStringLiteral("NomeBanco"), QStringLiteral("BRADESCO")}}});
        v.banco.Insere(QStringLiteral("Cliente"), {{{QStringLiteral("CodCliente"), QStringLiteral("00000123")},
                                                    {QStringLiteral("Nome"), QStringLiteral("JOSE DA SILVA")},
                                                    {QStringLiteral("Ativo"), QStringLiteral("S")},
                                                    {QStringLiteral("Pessoa_FJ"), QStringLiteral("F")},
                                                    {QStringLiteral("CGCCPF"), kCpf},
                                                    {QStringLiteral("Fone"), QStringLiteral("(11) 5555-1234")},
                                                    {QStringLiteral("LimiteCredito"), 10.0}}});
    }

    // `digitos` is the account's length and `inicio` its first column, counted from 1 at the
    // line's opening "<". With "7" and "25" the account is columns 25 to 31 of kLinhaCheque,
    // "3456789".
    void Leiaute(const char* digitos, const char* inicio)
    {
        v.banco.Insere(QStringLiteral("ConfLeitor"), {{{QStringLiteral("Banco"), QStringLiteral("0237")},
                                                       {QStringLiteral("NumDigConta"), QLatin1String(digitos)},
                                                       {QStringLiteral("InicioConta"), QLatin1String(inicio)}}});
    }

    // Gives the whole table as text, so that a comparison also shows a row too many or a row
    // missing.
    TestDatabase::Lidas Leiautes()
    {
        return v.Le(QStringLiteral("ConfLeitor"), {"Banco", "NumDigConta", "InicioConta"});
    }

    // The capture of `restante` cents driven by `acao`; closed with "Sair" when left open.
    // `aninhados` adds the steps of the dialogs the capture opens.
    std::unique_ptr<TCheque> Captura(qint64 restante, const std::function<void(TFCapturaCheque*)>& acao,
                                     bool* ficouAberto = nullptr,
                                     const std::function<void(ModalDriver&)>& aninhados = {})
    {
        // The steps have to be registered before the dialog is run, because CapturaCheque()
        // returns only after the dialog has closed.
        ModalDriver driver;
        bool aberto = false;
        driver.Expect<TFCapturaCheque>([&](TFCapturaCheque* d) {
            acao(d);
            // A dialog still visible after the steps has not accepted the cheque. It is noted
            // before "Sair" is clicked, and without that click the modal call would not return.
            aberto = d->isVisible();
            if (aberto)
                Clica(d, "BtSair");
        });
        // Registered after the capture's own step, since these dialogs open while that step is
        // running.
        if (aninhados)
            aninhados(driver);
        TFCapturaCheque dialogo;
        // The result is null when the dialog is left by "Sair", which is how callers tell a
        // refusal from an accepted cheque.
        std::unique_ptr<TCheque> cheque = dialogo.CapturaCheque(restante);
        EXPECT_TRUE(driver.Finish());
        // Reports the state before "Sair", so true means that the dialog was still waiting for the
        // user.
        if (ficouAberto)
            *ficouAberto = aberto;
        return cheque;
    }

    VendaTeste v;
};

// Splits the line at its last character to show that the reading is set off by the length reached,
// not by leaving the field.
TEST_F(CapturaCheque, LineIsReadAtIts34thCharacterAndTheLayoutPlacesTheAccount)
{
    Leiaute("7", "25");
    MessageScript script;
    QStringList antes, depois;
    bool datasHabilitadas = false;
    QString foco;
    // The amount left to pay is in cents, so 10000 is R$ 100,00. What the steps see is copied into
    // locals, because the dialog no longer exists when Captura() returns.
    Captura(10000, [&](TFCapturaCheque* d) {
        // At 33 characters nothing may be filled in yet, though the bank's digits are already
        // there.
        PassaCheque(d, kLinhaCheque.left(33));
        antes << TextoCampo(d, "CodBanco") << TextoCampo(d, "Conta");
        QTest::keyClicks(Edit(d, "CodBarra"), kLinhaCheque.right(1));
        // Columns 2 to 4 are the bank, "237", shown with a zero before it; 5 to 8 the branch,
        // "1234"; 14 to 19 the cheque number, "000085". The account is placed by the stored
        // layout, the bank's name comes from its row.
        depois << TextoCampo(d, "CodBanco") << TextoCampo(d, "MostraBanco") << TextoCampo(d, "CodAgen")
               << TextoCampo(d, "NumCheque") << TextoCampo(d, "Conta");
        datasHabilitadas = Edit(d, "DtConta")->isEnabled() && Edit(d, "DtEmissao")->isEnabled()
                           && Edit(d, "CodCliente")->isEnabled()
                           && FindControl<TNumEdit>(d, QStringLiteral("VlrCheque"))->isEnabled();
        // There may be no focused widget at all; the empty name then fails the comparison instead
        // of crashing the test.
        foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    });
    EXPECT_EQ(antes, (QStringList{QString(), QString()}));
    EXPECT_EQ(depois, (QStringList{QStringLiteral("0237"), QStringLiteral("BRADESCO"), QStringLiteral("1234"),
                                   QStringLiteral("000085"), QStringLiteral("3456789")}));
    EXPECT_TRUE(datasHabilitadas);
    EXPECT_EQ(foco, QStringLiteral("DtConta"));
    ExpectNoTopLevelWindow();
}

TEST_F(CapturaCheque, DotsDropTheFirstCharacterAndADamagedLineIsPassedAgain)
{
    Leiaute("7", "25");
    MessageScript script;
    script.Expect(QStringLiteral("A leitora não enviou os dados corretos do cheque.\rFavor passar novamente o cheque "
                                 "para que o sistema possa continuar a operação."),
                  mtErro);
    QString linha, banco, danificada, foco;
    Captura(10000, [&](TFCapturaCheque* d) {
        // Put in as one piece, 1 + 31 + 3 = 35 characters. Because of the "..", the extra first
        // one is dropped and the 34 left are read with the bank back in columns 2 to 4; without
        // the drop every column would be one too far right.
        Edit(d, "CodBarra")->setText(QStringLiteral("x") + kLinhaCheque.left(31) + QStringLiteral("..9"));
        linha = TextoCampo(d, "CodBarra");
        banco = TextoCampo(d, "CodBanco");
        // The edit still holds the first line, and the next one has to start from an empty field.
        Clica(d, "BtLimpar");
        // The "A" stands in column 3, among the bank's digits, so the line cannot be used.
        PassaCheque(d, QStringLiteral("<2A712345<0180000855>412345678901:"));
        // The two texts are joined, so the result is empty only when both fields are.
        danificada = TextoCampo(d, "CodBarra") + TextoCampo(d, "CodBanco");
        // The focus must be back on the line's edit, or the cheque passed again would be typed
        // elsewhere.
        foco = QApplication::focusWidget()->objectName();
    });
    EXPECT_EQ(linha, kLinhaCheque.left(31) + QStringLiteral("..9"));
    EXPECT_EQ(banco, QStringLiteral("0237"));
    EXPECT_EQ(danificada, QString());
    EXPECT_EQ(foco, QStringLiteral("CodBarra"));
}

// The reader's line is 34 characters, one more when the reader puts ".." in it; a paste
// of a whole page keeps that much and is read as the reader's line, in both dialogs.
TEST_F(CapturaCheque, PastedPageKeepsTheReadersLine)
{
    Leiaute("7", "25");
    MessageScript script;
    // 300 copies make 10200 characters with no break between them.
    const QString pagina = kLinhaCheque.repeated(300);
    QStringList captura, leitor;
    Captura(10000, [&](TFCapturaCheque* d) {
        captura << ColaNoCampo(Edit(d, "CodBarra"), pagina) << TextoCampo(d, "CodBanco");
    });
    // Shown with show() and not run as a modal dialog, so it needs no driver.
    TFConfLeitor conf;
    conf.show();
    leitor << ColaNoCampo(Edit(&conf, "CodBarra"), pagina) << TextoCampo(&conf, "CodBanco");
    // The field keeps 35 characters: the 34 of the line and the "<" that opens the next copy. The
    // bank still comes from the first line.
    const QStringList esperado{pagina.left(35), QStringLiteral("0237")};
    EXPECT_EQ(captura, esperado);
    EXPECT_EQ(leitor, esperado);
}

// Passes the cheque twice in the capture, answering "Não" and then "Sim", and in the layout dialog
// stores a layout and then changes it.
TEST_F(CapturaCheque, BankWithoutLayoutIsConfiguredThroughTheLayoutDialog)
{
    MessageScript script;
    script.Expect(kConfigurar, mtAlerta, mbSimNao, mrNao);
    script.Expect(kConfigurar, mtAlerta, mbSimNao, mrSim);
    // One for the "BtMenosE" click and one for the "BtOk" click made before any line is passed.
    script.Expect(kSemLinha, mtAlerta);
    script.Expect(kSemLinha, mtAlerta);
    QString limpo;
    QStringList contas;
    TestDatabase::Lidas inserido;
    // Every click on "BtMenosE" drops the account's first column, moving the start right and
    // shortening the length; "BtMenosD" drops the last column and only shortens it. From the
    // suggested start 22 and length 13, two left clicks give 24 and 11, and one right click 24 and
    // 10.
    const auto configura = [&](TFConfLeitor* c) {
        Clica(c, "BtMenosE");
        Clica(c, "BtOk");
        PassaCheque(c, kLinhaCheque);
        contas << TextoCampo(c, "Conta");
        Clica(c, "BtMenosE");
        Clica(c, "BtMenosE");
        contas << TextoCampo(c, "Conta");
        Clica(c, "BtMenosD");
        contas << TextoCampo(c, "Conta");
        Clica(c, "BtOk");
        // A stored layout empties the dialog, ready for the next cheque.
        contas << TextoCampo(c, "CodBarra") + TextoCampo(c, "Conta");
        // Read while the dialog is still open, to catch the first row before the second
        // confirmation replaces it.
        inserido = Leiautes();
        PassaCheque(c, kLinhaCheque);
        // The window starts again from 22 and 13, not from the row just stored: three left clicks
        // give 25 and 10, the right click 25 and 9. Starting from the stored 24 and 10 would have
        // ended at 27 and 6.
        for (int i = 0; i < 3; ++i)
            Clica(c, "BtMenosE");
        Clica(c, "BtMenosD");
        Clica(c, "BtOk");
        Clica(c, "BtSair");
    };
    Captura(
        10000,
        [&](TFCapturaCheque* d) {
            PassaCheque(d, kLinhaCheque);
            limpo = TextoCampo(d, "CodBarra") + TextoCampo(d, "CodBanco") + TextoCampo(d, "Conta");
            // The line can be passed again at once because "Não" has emptied the edit; this time
            // the answer opens the layout dialog.
            PassaCheque(d, kLinhaCheque);
        },
        nullptr, [&](ModalDriver& driver) { driver.Expect<TFConfLeitor>(configura); });
    EXPECT_EQ(limpo, QString()) << "Não clears every field";
    // The last entry is the account after "BtOk" joined to the line, both empty.
    EXPECT_EQ(contas, (QStringList{QStringLiteral("412345678901:"), QStringLiteral("2345678901:"),
                                   QStringLiteral("2345678901"), QString()}));
    EXPECT_EQ(inserido, (TestDatabase::Lidas{{"0237", "10", "24"}}));
    EXPECT_EQ(Leiautes(), (TestDatabase::Lidas{{"0237", "9", "25"}})) << "a second confirmation updates the row";
    ExpectNoTopLevelWindow();
}

// A read cheque with the fields the row gives; "Ok" pressed.
struct Caso {
    const char* nome;
    std::function<void(TFCapturaCheque*)> preenche;
    // The messages expected from "Ok", in order, each with its kind.
    std::vector<std::pair<QString, int>> mensagens;
    // True when a cheque is returned and the dialog closes; false when it stays open for
    // correction.
    bool aceito;
};

// Fills a capture whose CodBarra is empty, as the line is typed after whatever the field holds.
// Empty arguments leave their fields blank. The line goes first, because reading it is what
// enables the other fields.
void Preenche(TFCapturaCheque* d, const QString& emissao, const QString& entrada, const QString& valor,
              const QString& cliente, const QString& cpf = QString())
{
    PassaCheque(d, kLinhaCheque);
    Edit(d, "DtEmissao")->setText(emissao);
    Edit(d, "DtEntrada")->setText(entrada);
    // The amount is typed as a user would, over the selected contents, so the edit's own key
    // handling applies. An empty `valor` types nothing and leaves the amount as the dialog had it.
    auto* vlr = FindControl<TNumEdit>(d, QStringLiteral("VlrCheque"));
    vlr->setFocus();
    vlr->selectAll();
    QTest::keyClicks(vlr, valor);
    Edit(d, "CodCliente")->setText(cliente);
    Edit(d, "CnpjCpf")->setText(cpf);
}

// The line's end mark ":" is column 34, inside the suggested window (22, 13 columns): the
// layout dialog refuses that account with its reason until the mark is left out, and the
// cheques of the bank then carry the account's twelve digits. A layout stored earlier that
// takes the mark is not used: the capture asks to configure the bank again.
TEST_F(CapturaCheque, AccountIsStoredAsItsDigitsNeverWithTheLinesMark)
{
    MessageScript script;
    script.Expect(kConfigurar, mtAlerta, mbSimNao, mrSim);
    script.Expect(QStringLiteral("A conta \"412345678901:\" contém \":\", que não é dígito, e não pode ser gravada "
                                 "assim. Ajuste-a pelos botões de \"Config. da Conta\" para que fique só com os "
                                 "dígitos da conta e confirme novamente."),
                  mtAlerta);
    // Holds the table as it is right after the refused "Ok"; by the end of the capture the
    // corrected row is there.
    TestDatabase::Lidas recusado;
    const std::unique_ptr<TCheque> cheque = Captura(
        10000,
        [&](TFCapturaCheque* d) {
            // This first pass only leads to the question and the layout dialog. Preenche() passes
            // the cheque again, and that reading uses the layout just stored.
            PassaCheque(d, kLinhaCheque);
            Preenche(d, QString(), QString(), QStringLiteral("50,00"), QStringLiteral("00000123"));
            Clica(d, "BtOk");
        },
        nullptr,
        [&](ModalDriver& driver) {
            driver.Expect<TFConfLeitor>([&](TFConfLeitor* c) {
                PassaCheque(c, kLinhaCheque);
                Clica(c, "BtOk");
                recusado = Leiautes();
                // Shortens the window from 13 to 12 columns, 22 to 33, which leaves out the ":" in
                // column 34.
                Clica(c, "BtMenosD");
                Clica(c, "BtOk");
                Clica(c, "BtSair");
            });
        });
    EXPECT_EQ(recusado, TestDatabase::Lidas{}) << "nothing stored with the mark";
    EXPECT_EQ(Leiautes(), (TestDatabase::Lidas{{"0237", "12", "22"}}));
    ASSERT_TRUE(cheque);
    EXPECT_EQ(cheque->GetConta(), QStringLiteral("412345678901"));

    // A layout of the bank that still takes the mark, as one stored before.
    v.banco.con().ExecutaDireto(QStringLiteral("update ConfLeitor set NumDigConta = '13' where Banco = '0237'"));
    // The bank does have a layout here, so the question differs from kConfigurar: it names the
    // account read and the character that is wrong in it.
    script.Expect(QStringLiteral("A configuração da leitora para o Banco 0237 lê a conta \"412345678901:\", que "
                                 "contém \":\", que não é dígito. Deseja configurar?"),
                  mtAlerta, mbSimNao, mrNao);
    QString lido;
    // With the answer "Não" the capture stays open and is closed by "Sair", hence the null cheque.
    EXPECT_FALSE(Captura(10000, [&](TFCapturaCheque* d) {
        PassaCheque(d, kLinhaCheque);
        lido = TextoCampo(d, "CodBarra") + TextoCampo(d, "Conta");
    }));
    EXPECT_EQ(lido, QString()) << "Não clears every field, as for a bank without a layout";
    ExpectNoTopLevelWindow();
}

TEST_F(CapturaCheque, OkRunsTheChecksInTheirOrder)
{
    // With a layout stored, no configuration question comes before the checks.
    Leiaute("7", "25");
    const QString cliente = QStringLiteral("00000123");
    // The first row leaves everything blank yet expects only the bar code's message, so that check
    // must end the run before the amount and the customer are looked at. From the second row on,
    // one thing is wrong at a time, up to the last row, which passes.
    const Caso casos[] = {
        {"empty line",
         [](TFCapturaCheque*) {},
         {{QStringLiteral("O Código de Barra do Cheque não pode ficar vazio."), mtInformacao}},
         false},
        {"issue after deposit",
         [&](TFCapturaCheque* d) {
             Preenche(d, QStringLiteral("20/03/2024"), QStringLiteral("18/03/2024"), QStringLiteral("50,00"), cliente);
         },
         {{QStringLiteral("Data Emissão não pode ser maior que data entrada."), mtAlerta}},
         false},
        {"no amount",
         [&](TFCapturaCheque* d) { Preenche(d, QString(), QString(), QString(), cliente); },
         {{QStringLiteral("O valor do cheque tem que ser maior que 0(Zero)!"), mtAlerta}},
         false},
        {"a cent above the rest",
         [&](TFCapturaCheque* d) { Preenche(d, QString(), QString(), QStringLiteral("100,01"), cliente); },
         {{QStringLiteral("O Valor do Cheque Não pode ser maior que o Valor Restante!"), mtAlerta}},
         false},
        {"no customer",
         [&](TFCapturaCheque* d) { Preenche(d, QString(), QString(), QStringLiteral("5,00"), QString()); },
         {{QStringLiteral("O Cliente não foi informado."), mtAlerta}},
         false},
        {"unknown customer",
         [&](TFCapturaCheque* d) {
             // Two messages, of different kinds: an alert that the code is not registered, then
             // the information that ends "Ok".
             Preenche(d, QString(), QString(), QStringLiteral("5,00"), QStringLiteral("00000999"));
         },
         {{QStringLiteral("Cliente não Cadastrado!"), mtAlerta},
          {QStringLiteral("Cliente não cadastrado."), mtInformacao}},
         false},
        {"over the credit limit",
         [&](TFCapturaCheque* d) {
             // Switched on here and not reset, so the last row also runs with the limit checked.
             // That row's 10,00 equals the limit and passes, which shows that only an amount above
             // it is refused. Reordering the rows would lose this.
             ParamsEcf()->ParaFat.ChecaLimiteCliente = QStringLiteral("B");
             Preenche(d, QString(), QString(), QStringLiteral("50,00"), cliente);
         },
         {{QStringLiteral("O valor deste documento ultrapassou o limite de crédito do cliente\n\" - \".\nSeu limite "
                          "total é de R$ 10,00\nSeu limite disponivel é de R$ 10,00"),
           mtAlerta}},
         false},
        {"within the limit",
         [&](TFCapturaCheque* d) { Preenche(d, QString(), QString(), QStringLiteral("10,00"), cliente); },
         {},
         true},
    };
    // The rows share the database and the settings, but each has its own dialog and message
    // script, so no field or pending message carries over.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MessageScript script;
        for (const auto& [texto, tipo] : c.mensagens)
            script.Expect(texto, tipo);
        bool aberto = false;
        const std::unique_ptr<TCheque> cheque = Captura(
            10000,
            [&](TFCapturaCheque* d) {
                c.preenche(d);
                Clica(d, "BtOk");
            },
            &aberto);
        EXPECT_EQ(bool(cheque), c.aceito);
        // A refusal must leave the dialog open for correction, and an accepted cheque must close
        // it.
        EXPECT_EQ(aberto, !c.aceito);
    }
    ExpectNoTopLevelWindow();
}

TEST_F(CapturaCheque, BlankDatesAreTheMovementDateAndTheChequeCarriesTheLine)
{
    Leiaute("7", "25");
    MessageScript script;
    QString prazo;
    const std::unique_ptr<TCheque> cheque = Captura(10000, [&](TFCapturaCheque* d) {
        // 100,00 is exactly the 10000 cents left to pay, so equality is allowed; a cent more is
        // refused in the test above.
        Preenche(d, QString(), QString(), QStringLiteral("100,00"), QStringLiteral("00000123"));
        Clica(d, "BtOk");
        // "Ok" has closed the dialog, but the object lives until Captura() returns, so its fields
        // can still be read.
        prazo = TextoCampo(d, "Prazo");
    });
    ASSERT_TRUE(cheque);
    EXPECT_EQ(prazo, QStringLiteral("À Vista"));
    // No date was typed, so all three take the till's movement date, and equal dates make the
    // cheque a sight one.
    EXPECT_EQ(cheque->GetDtConta(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(cheque->GetDtEmissao(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(cheque->GetDtEntrada(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(cheque->GetTipo(), QLatin1String(TCheque::AVista));
    EXPECT_EQ(cheque->GetBanco(), QStringLiteral("0237"));
    EXPECT_EQ(cheque->GetAgencia(), QStringLiteral("1234"));
    EXPECT_EQ(cheque->GetNumCheque(), QStringLiteral("000085"));
    EXPECT_EQ(cheque->GetConta(), QStringLiteral("3456789"));
    EXPECT_DOUBLE_EQ(cheque->GetValor(), 100.0);
    EXPECT_EQ(cheque->GetCliente(), QStringLiteral("00000123"));
    // No document was typed: CPF, person type and telephone come from the customer's record.
    EXPECT_EQ(cheque->GetCnpjCpf(), kCpf);
    EXPECT_EQ(cheque->GetTipoPessoa(), QStringLiteral("F"));
    EXPECT_EQ(cheque->GetTelefone(), QStringLiteral("(11) 5555-1234"));
    // The line is kept whole, marks included, and not only the parts cut from it.
    EXPECT_EQ(cheque->GetCmc7(), kLinhaCheque);
    // Columns 11 to 13 of the line, just after the second "<".
    EXPECT_EQ(cheque->GetCompensacao(), QStringLiteral("018"));
}

TEST_F(CapturaCheque, LaterDepositCountsItsDaysAndAnImportedOrderMayExceedTheRest)
{
    Leiaute("7", "25");
    auto pedido = std::make_unique<TPedido>();
    pedido->SetCodigo(QStringLiteral("000777"));
    // The closing takes ownership of the order. Its presence there is what lets the cheque go
    // above the amount left to pay.
    v.impressora().Encerramento()->SetPedido(std::move(pedido));
    MessageScript script;
    QString prazo;
    const std::unique_ptr<TCheque> cheque = Captura(10000, [&](TFCapturaCheque* d) {
        // 16 days to the end of March and 14 in April make 30. The amount is one cent over the
        // rest, which is refused when there is no order.
        Preenche(d, QStringLiteral("15/03/2024"), QStringLiteral("14/04/2024"), QStringLiteral("100,01"),
                 QStringLiteral("00000123"));
        Clica(d, "BtOk");
        prazo = TextoCampo(d, "Prazo");
    });
    ASSERT_TRUE(cheque);
    EXPECT_EQ(prazo, QStringLiteral("30 Dias"));
    EXPECT_EQ(cheque->GetTipo(), QLatin1String(TCheque::Predatado));
    EXPECT_DOUBLE_EQ(cheque->GetValor(), 100.01);
}

// The customer record without a CPF: the typed document decides, blocked or only warned.
TEST_F(CapturaCheque, InvalidCpfBlocksOnlyWhenTheSettingSaysSo)
{
    Leiaute("7", "25");
    // Stored without a document or a person type, so nothing from the record replaces what is
    // typed.
    v.banco.Insere(QStringLiteral("Cliente"), {{{QStringLiteral("CodCliente"), QStringLiteral("00000200")},
                                                {QStringLiteral("Nome"), QStringLiteral("SEM DOCUMENTO")},
                                                {QStringLiteral("Ativo"), QStringLiteral("S")}}});
    for (const char* bloqueia : {"S", "N"}) {
        SCOPED_TRACE(bloqueia);
        ParamsEcf()->ParaCad.BloqCgcInvCli = QLatin1String(bloqueia);
        const bool bloqueado = QLatin1String(bloqueia) == QLatin1String("S");
        MessageScript script;
        // The message is expected in both rounds; the setting changes only what follows it.
        script.Expect(QStringLiteral("CPF Inválido!"), mtInformacao);
        QString cpf;
        const std::unique_ptr<TCheque> cheque = Captura(10000, [&](TFCapturaCheque* d) {
            // The right check digits for 123456789 are 09, so 00 makes this CPF invalid.
            Preenche(d, QString(), QString(), QStringLiteral("5,00"), QStringLiteral("00000200"),
                     QStringLiteral("12345678900"));
            // Set after Preenche(), since this customer's record has no person type; "F" makes the
            // document be checked as a CPF.
            Edit(d, "TipoPessoa")->setText(QStringLiteral("F"));
            Clica(d, "BtOk");
            cpf = TextoCampo(d, "CnpjCpf");
        });
        EXPECT_EQ(bool(cheque), !bloqueado);
        // When blocked, the document is emptied to be typed again; when only warned, it stays and
        // is shown with its punctuation.
        EXPECT_EQ(cpf, bloqueado ? QString() : QStringLiteral("123.456.789-00"));
    }
}

// The reverse of the other tests: the document is typed and the customer's code, name and
// telephone are found from it.
TEST_F(CapturaCheque, IssuerFoundByTheCpfTyped)
{
    Leiaute("7", "25");
    MessageScript script;
    QStringList emitente;
    Captura(10000, [&](TFCapturaCheque* d) {
        PassaCheque(d, kLinhaCheque);
        Edit(d, "TipoPessoa")->setText(QStringLiteral("F"));
        QLineEdit* cpf = Edit(d, "CnpjCpf");
        cpf->setFocus();
        // Typed as digits and confirmed with Return, as at the till. The record holds the CPF
        // without punctuation, yet the field ends up showing it with dots and dash.
        QTest::keyClicks(cpf, kCpf);
        QTest::keyClick(cpf, Qt::Key_Return);
        emitente << TextoCampo(d, "CodCliente") << TextoCampo(d, "MostraCliente") << TextoCampo(d, "Fone")
                 << TextoCampo(d, "CnpjCpf");
    });
    EXPECT_EQ(emitente, (QStringList{QStringLiteral("00000123"), QStringLiteral("JOSE DA SILVA"),
                                     QStringLiteral("(11) 5555-1234"), QStringLiteral("529.982.247-25")}));
}

} // namespace
