// The cheque dialog over a fake database: the entry judged on the dates as they stand, the
// alteration that would duplicate another cheque, the copy of the last issuer, the print
// question on either printer, the TEF consultation, a captured cheque's restrictions, and
// what the operator types kept: a mobile number whole, a date typed after its alert.
#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/ImpressoraCheque.h"
#include "closing/pagamentos/forms/EncCheque.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classEncerramento.h"
#include "harness/DigitaCampo.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include <deque>

namespace {

// Answers the dialog's three questions from plain lists: whether a cheque is already stored,
// whether an issuer has returned cheques and what a bank is called.
class BancoCheques : public FakeDatabase {
public:
    QStringList guardados; // "bank/agency/account/number" already in the database
    QSet<QString> devolvidos;

    // True means the cheque is free to use. The four parts are compared as text, so bank "1" and
    // bank "0001" count as different cheques here. The fake shows the alert itself, as the tests
    // expect to see it once.
    bool VerificaChequeNaoInformado(TCheque& c) override
    {
        if (!guardados.contains(c.GetBanco() + u'/' + c.GetAgencia() + u'/' + c.GetConta() + u'/' + c.GetNumCheque()))
            return true;
        MostraMensagem(QStringLiteral("Cheque já informado no Sistema!"), mtAlerta, mbOk);
        return false;
    }
    // True is the good answer, no returned cheque. The document must be listed exactly as the
    // dialog passes it, digits without punctuation.
    bool VerificaSemChequeDevolvido(const QString& cpfCnpj) override { return !devolvidos.contains(cpfCnpj); }
    void BuscaBanco(const QString& codBanco, QString& banco) override
    {
        // Compared as a number, so "1" and "0001" name the same bank; another code, or one that is
        // not a number, gives an empty name.
        banco = codBanco.toInt() == 1 ? QStringLiteral("BANCO DO BRASIL") : QString();
    }
};

// A fiscal printer that records the cheques its station was asked to print.
class ImpressoraCheques : public TZuvImp {
public:
    QStringList impressos;
    bool ImprimeCheque(const QString& banco, double valor, const QDate& data, const QString& mensagem, const QString&,
                       const QString&) override
    {
        // One line per cheque, such as "1 1500.00 10/03/2026 BOM PARA 10/04/2026", so a single
        // comparison covers bank, value, date and message.
        impressos << QStringLiteral("%1 %2 %3 %4")
                         .arg(banco)
                         .arg(valor, 0, 'f', 2)
                         .arg(data.toString(u"dd/MM/yyyy"), mensagem);
        return true;
    }
};

// Approves each consultation and records confirmations separately, so a test can tell a cheque
// that was consulted from one that was also confirmed.
class TefConsulta : public TTef {
public:
    int consultas = 0;
    QStringList confirmadas;
    bool ConsultaChequeTef(int, const QString&, const QString&, double, const QString&, const QString&, const QDate&,
                           const QString&, const QString&, const QString&, const QString&, const QString&,
                           const QString&, const QString&) override
    {
        ++consultas;
        // The receipt is left in the client; the dialog has to copy these lines into the cheque,
        // where the test looks for them.
        Comprovante = {QStringLiteral("CONSULTA CHEQUE"), QStringLiteral("APROVADA")};
        return true;
    }
    bool ConfirmaTransacaoTef(int indice) override
    {
        confirmadas << QString::number(indice);
        return true;
    }
};

class EncCheque : public ::testing::Test {
protected:
    // The recording printer must go in when the environment is built, because impressora() casts
    // to that type without a check.
    EncCheque() : ambiente(SaleEnvironment::DefaultIni(), std::make_unique<ImpressoraCheques>())
    {
        auto banco = std::make_unique<BancoCheques>();
        banco_ = banco.get();
        Contexto().InstalaDmPdvFisc(std::move(banco));
        ambiente.impressora().IniciaVenda();
        TParamsEcf& p = ambiente.params();
        p.ParamEcf.ClienteChequeDevolvido = QStringLiteral("P");
        p.ParaFat.ClienteAtrasoNF = QStringLiteral("0");
        p.ParaCad.BloqCgcInvCli = QStringLiteral("N");
        // Change on a cheque is off by default; the two tests about change set this to "S" before
        // they open the dialog.
        p.ParamEcf.PermiteTrocoCheque = QStringLiteral("N");
        p.ParaFat.ChecaLimiteCliente = QStringLiteral("N");
    }
    ~EncCheque() override { ExpectNoTopLevelWindow(); }

    BancoCheques& banco() const { return *banco_; }
    // An unchecked cast, valid because the constructor put an ImpressoraCheques there. A test that
    // swaps the printer must not use it.
    ImpressoraCheques& impressora() const { return static_cast<ImpressoraCheques&>(ambiente.impressora()); }
    TColCheques& cheques() const { return *ambiente.impressora().Encerramento()->GetCheques(); }

    // Opens the dialog on that remaining amount, acts, closes it with F9 when still open.
    bool Abre(qint64 restante, const std::function<void(TFEncCheque*)>& acao, qint64* restanteFinal = nullptr)
    {
        // The modal call blocks, so the action is registered first and runs inside it. The
        // remaining amount is read before F9, and F9 is skipped when the dialog has closed itself,
        // as it does after a TEF consultation.
        ModalDriver driver;
        driver.Expect<TFEncCheque>([&](TFEncCheque* d) {
            acao(d);
            if (restanteFinal)
                *restanteFinal = d->Restante();
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_F9);
        });
        TFEncCheque dialogo;
        // The result tells whether a TEF consultation was made; the remaining amount is in cents,
        // as for the cards.
        const bool tef = dialogo.InformaCheques(0, 0, restante);
        EXPECT_TRUE(driver.Finish());
        return tef;
    }

    static void Campo(QWidget* d, const char* nome, const QString& texto)
    {
        // Sets the text without any key press, so the checks tied to Enter do not run. This is how
        // a field that was filled but never left with Enter is reproduced.
        FindControl<QLineEdit>(d, QLatin1String(nome))->setText(texto);
    }
    // Types a complete cheque into the entry tab (as F2 opened it) without leaving any
    // field with Enter.
    static void Preenche(QWidget* d, const QString& numero, const QString& valor,
                         const QString& entrada = QStringLiteral("10/03/2026"))
    {
        // Issue and entry fall on the same day unless the test passes another entry date, which
        // makes the cheque one at sight by default and post-dated with 10/04/2026.
        Campo(d, "DtEmissaoCheque", QStringLiteral("10/03/2026"));
        Campo(d, "DtEntradaCheque", entrada);
        Campo(d, "PessoaCheque", QStringLiteral("F"));
        Campo(d, "CnpjCpfCheque", QStringLiteral("52998224725"));
        Campo(d, "FoneCheque", QStringLiteral("1155551234"));
        Campo(d, "CodBancoCheque", QStringLiteral("0001"));
        Campo(d, "NomeBancoCheque", QStringLiteral("BANCO DO BRASIL"));
        Campo(d, "CodAgenCheque", QStringLiteral("1234"));
        Campo(d, "ContaCheque", QStringLiteral("99887"));
        Campo(d, "NumeroCheque", numero);
        auto* valorEdit = FindControl<TNumEdit>(d, QStringLiteral("ValorCheque"));
        // The value goes in by keys, unlike the other fields, and the selection makes them replace
        // what the box already shows.
        valorEdit->selectAll();
        TypeText(valorEdit, valor);
    }
    // Cheques listed this way share bank, agency, account and issuer, so the number alone tells
    // them apart. Using a number twice makes a duplicate.
    static void Lista(QWidget* d, const QString& numero, const QString& valor)
    {
        QTest::keyClick(KeyTarget(d), Qt::Key_F2);
        Preenche(d, numero, valor);
        FindControl<QPushButton>(d, QStringLiteral("btOkLancCheque"))->click();
    }
    static QString Rotulo(QWidget* d, const char* nome) { return FindControl<QLabel>(d, QLatin1String(nome))->text(); }

    SaleEnvironment ambiente;

private:
    BancoCheques* banco_ = nullptr;
};

// The deposit date typed but never left with Enter still makes the cheque post-dated.
TEST_F(EncCheque, PreDatadoSemEnterContaComoPreDatado)
{
    ambiente.params().ParamEcf.PermiteTrocoCheque = QStringLiteral("S");
    MessageScript script;
    script.Expect(QStringLiteral("Não é permitido gerar troco com Cheque pré-datado."), mtAlerta);
    // 150,00 on 100,00 would give 50,00 of change, which "S" allows for a cheque at sight. The
    // entry date a month after the issue date has to forbid it, although no Enter ever confirmed
    // that date.
    Abre(10000, [&](TFEncCheque* d) {
        QTest::keyClick(KeyTarget(d), Qt::Key_F2);
        Preenche(d, QStringLiteral("000123"), QStringLiteral("150,00"), QStringLiteral("10/04/2026"));
        FindControl<QPushButton>(d, QStringLiteral("btOkLancCheque"))->click();
    });
    EXPECT_TRUE(cheques().Vazia());
}

TEST_F(EncCheque, TrocoEmDinheiroComPermiteS)
{
    ambiente.params().ParamEcf.PermiteTrocoCheque = QStringLiteral("S");
    qint64 restante = 0;
    QString legenda;
    QString valor;
    // The same 150,00 as in the post-dated case, now at sight: 10000 - 15000 leaves -5000, and the
    // label turns to "Troco:" with the amount shown as positive.
    Abre(
        10000,
        [&](TFEncCheque* d) {
            Lista(d, QStringLiteral("000123"), QStringLiteral("150,00"));
            legenda = Rotulo(d, "StValorRestante");
            valor = Rotulo(d, "LbVlrRestante");
        },
        &restante);
    ASSERT_EQ(cheques().Count(), 1);
    EXPECT_EQ(restante, -5000);
    EXPECT_EQ(legenda, QStringLiteral("Troco:"));
    EXPECT_EQ(valor, QStringLiteral("50,00"));
    // The ten digits were put in bare; the cheque keeps them grouped as a landline.
    EXPECT_EQ(cheques().GetCheque(0)->GetTelefone(), QStringLiteral("(11) 5555-1234"));
}

// The phone box holds a landline's ten digits and a mobile's eleven, typed or read from the
// customer, and the cheque keeps the number whole.
TEST_F(EncCheque, TelefoneFixoOuCelularFicaInteiro)
{
    // The customers are registered as functions that fill a TCliente when the dialog looks them
    // up. The second number has twelve digits and its own punctuation, so it fits neither of the
    // two shapes.
    for (const auto& [codigo, fone] : {std::pair{"00000042", "11999990001"}, std::pair{"00000043", "0 11 99999-0001"}})
        banco().clientes[QLatin1String(codigo)] = [codigo, fone](TCliente& c) {
            c.SetCodCliente(QLatin1String(codigo));
            c.SetNome(QStringLiteral("JOANA"));
            c.SetFone(QLatin1String(fone));
        };
    struct Caso {
        const char* nome;
        std::function<void(QWidget*)> poe;
        QString esperado;
    };
    // Enter after the keys makes the box finish the number, as leaving the field would for an
    // operator.
    const auto digita = [](const QString& teclas) {
        return [teclas](QWidget* d) {
            DigitaCampo(d, "FoneCheque", teclas);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
    };
    // Enter on the customer's code brings in the customer's data, including the phone, which then
    // replaces the one typed before.
    const auto cliente = [](const QString& codigo) {
        return [codigo](QWidget* d) {
            DigitaCampo(d, "CodCliente", codigo);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
    };
    // The backspace case starts with eleven digits and drops the last: 1199999000 must be
    // regrouped from (11) 99999-0001 to (11) 9999-9000, not keep the mobile's shape with a gap.
    const Caso casos[] = {
        {"mobile typed", digita(QStringLiteral("11999990001")), QStringLiteral("(11) 99999-0001")},
        {"landline typed", digita(QStringLiteral("1155551234")), QStringLiteral("(11) 5555-1234")},
        {"mobile cut back to ten digits", digita(QStringLiteral("11999990001\b")), QStringLiteral("(11) 9999-9000")},
        {"mobile of the customer", cliente(QStringLiteral("00000042")), QStringLiteral("(11) 99999-0001")},
        {"longer number of the customer, as it was given", cliente(QStringLiteral("00000043")),
         QStringLiteral("0 11 99999-0001")},
    };
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The sale keeps the cheques of the earlier cases, so each case needs a number of its own;
        // a repeated one would be refused as a duplicate.
        const QString cheque = QString::number(++numero);
        QString mostrado;
        Abre(100000, [&](TFEncCheque* d) {
            QTest::keyClick(KeyTarget(d), Qt::Key_F2);
            Preenche(d, cheque, QStringLiteral("10,00"));
            // Comes after the complete fill, so the phone put in by the case is the last one and
            // the landline from Preenche cannot hide a failure.
            caso.poe(d);
            mostrado = FindControl<QLineEdit>(d, QStringLiteral("FoneCheque"))->displayText();
            FindControl<QPushButton>(d, QStringLiteral("btOkLancCheque"))->click();
        });
        EXPECT_EQ(mostrado, caso.esperado);
        // Counts up with the cases, and a cheque that was not listed stops the test before its
        // index is read.
        ASSERT_EQ(cheques().Count(), numero);
        EXPECT_EQ(cheques().GetCheque(numero - 1)->GetTelefone(), caso.esperado);
    }
}

// After "Data Entrada não pode ficar em branco!" the date typed goes into the box.
TEST_F(EncCheque, DataEntradaDigitadaDepoisDoAvisoFica)
{
    MessageScript script;
    script.Expect(QStringLiteral("Data Entrada não pode ficar em branco!"), mtAlerta);
    QString emitido, entrada, prazo;
    Abre(10000, [&](TFEncCheque* d) {
        QTest::keyClick(KeyTarget(d), Qt::Key_F2);
        auto* emissao = FindControl<QLineEdit>(d, QStringLiteral("DtEmissaoCheque"));
        ASSERT_TRUE(emissao->hasFocus());
        // The issue date arrives already filled in. It is kept as shown, so the test does not
        // depend on the day it runs.
        emitido = emissao->text();
        QTest::keyClick(emissao, Qt::Key_Return);
        auto* campo = FindControl<QLineEdit>(d, QStringLiteral("DtEntradaCheque"));
        ASSERT_TRUE(campo->hasFocus());
        QTest::keyClick(campo, Qt::Key_Return);
        // Checks here, and not at the end, that the alert has already come, so the steps below
        // really happen after it.
        script.VerifyAndClear();
        ASSERT_TRUE(campo->hasFocus());
        // The slashes belong to the box, so just the digits are typed: 10/03/2026 goes in as
        // 10032026. Digits lost after the alert would show in the comparison with the issue date.
        QTest::keyClicks(campo, QString(emitido).remove(QLatin1Char('/')));
        entrada = campo->text();
        QTest::keyClick(campo, Qt::Key_Return);
        // Worked out when the entry date is left: equal dates give a cheque at sight.
        prazo = FindControl<QLineEdit>(d, QStringLiteral("PrazoCheque"))->text();
        EXPECT_FALSE(campo->hasFocus()) << "the date typed passes its check";
        // The entry was opened just for its dates and is incomplete, so it is cancelled instead of
        // listed.
        FindControl<QPushButton>(d, QStringLiteral("btCancLancCheque"))->click();
    });
    EXPECT_EQ(entrada, emitido);
    EXPECT_EQ(prazo, QStringLiteral("À Vista."));
}

// An alteration into a copy of another listed cheque is refused before anything moves.
TEST_F(EncCheque, AlteracaoDuplicadaNaoMexeEmNada)
{
    qint64 restante = 0;
    MessageScript script;
    script.Expect(QStringLiteral("Cheque já Informado!"), mtInformacao);
    Abre(
        30000,
        [&](TFEncCheque* d) {
            Lista(d, QStringLiteral("000001"), QStringLiteral("100,00"));
            Lista(d, QStringLiteral("000002"), QStringLiteral("50,00"));
            auto* grade = FindControl<QWidget>(d, QStringLiteral("GridCheques"));
            grade->setFocus();
            // Row 1 is the second cheque, 000002; F3 then opens the selected row for alteration.
            static_cast<QAbstractItemView*>(grade)->setCurrentIndex(
                static_cast<QAbstractItemView*>(grade)->model()->index(1, 0));
            QTest::keyClick(KeyTarget(d), Qt::Key_F3);
            // Now bank, agency, account and number match the first cheque. The values still
            // differ, 50,00 against 100,00, and the cheque must count as a duplicate all the same.
            Campo(d, "NumeroCheque", QStringLiteral("000001"));
            FindControl<QPushButton>(d, QStringLiteral("btOkLancCheque"))->click();
        },
        &restante);
    ASSERT_EQ(cheques().Count(), 2);
    EXPECT_EQ(cheques().GetCheque(1)->GetNumCheque(), QStringLiteral("000002"));
    // 300,00 - 100,00 - 50,00 = 150,00. Giving the old value back before the check would have left
    // 200,00.
    EXPECT_EQ(restante, 15000);
}

// The list shows the bank's code and name whole, the other columns as wide as their texts.
TEST_F(EncCheque, ListaMostraOBancoInteiro)
{
    QStringList cortadas;
    Abre(30000, [&](TFEncCheque* d) {
        Lista(d, QStringLiteral("000001"), QStringLiteral("100,00"));
        auto* grade = FindControl<QTableWidget>(d, QStringLiteral("GridCheques"));
        grade->setFocus();
        // Lets the pending layout work run, so the widths measured below are the ones the operator
        // sees.
        QCoreApplication::processEvents();
        for (int coluna = 0; coluna < grade->columnCount(); ++coluna) {
            const QTableWidgetItem* item = grade->item(0, coluna);
            const int texto = grade->fontMetrics().horizontalAdvance(item->text());
            // Compares the bare text with the column, without the cell's margins, and notes
            // heading and text so a failure says which column was cut.
            if (grade->columnWidth(coluna) < texto)
                cortadas << grade->horizontalHeaderItem(coluna)->text() + QLatin1Char(' ') + item->text();
        }
    });
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(u'|').toStdString();
}

TEST_F(EncCheque, F2CopiaOUltimoEmitenteEDelDevolveOValor)
{
    qint64 restante = 0;
    QString agencia, numero, conta;
    Abre(
        30000,
        [&](TFEncCheque* d) {
            Lista(d, QStringLiteral("000001"), QStringLiteral("100,00"));
            // The second F2 opens a new entry while a cheque is listed, and that is when the last
            // issuer's data is copied.
            QTest::keyClick(KeyTarget(d), Qt::Key_F2);
            agencia = FindControl<QLineEdit>(d, QStringLiteral("CodAgenCheque"))->text();
            conta = FindControl<QLineEdit>(d, QStringLiteral("ContaCheque"))->text();
            numero = FindControl<QLineEdit>(d, QStringLiteral("NumeroCheque"))->text();
            FindControl<QPushButton>(d, QStringLiteral("btCancLancCheque"))->click();
            // Delete removes the selected cheque when the list has the focus. The 100,00 then goes
            // back to the remaining amount: 20000 + 10000 = 30000.
            FindControl<QWidget>(d, QStringLiteral("GridCheques"))->setFocus();
            QTest::keyClick(KeyTarget(d), Qt::Key_Delete);
        },
        &restante);
    EXPECT_EQ(agencia, QStringLiteral("1234"));
    EXPECT_EQ(conta, QStringLiteral("99887"));
    EXPECT_EQ(numero, QString()) << "the number is the new cheque's own";
    EXPECT_TRUE(cheques().Vazia());
    EXPECT_EQ(restante, 30000);
}

TEST_F(EncCheque, ChequeGuardadoNoBancoNaoEntra)
{
    // Written with the same bank, agency and account that Preenche puts in; a change there must be
    // repeated here or the cheque would no longer be found.
    banco().guardados << QStringLiteral("0001/1234/99887/000001");
    MessageScript script;
    script.Expect(QStringLiteral("Cheque já informado no Sistema!"), mtAlerta);
    qint64 restante = 0;
    Abre(
        10000, [&](TFEncCheque* d) { Lista(d, QStringLiteral("000001"), QStringLiteral("100,00")); }, &restante);
    EXPECT_TRUE(cheques().Vazia());
    EXPECT_EQ(restante, 10000);
}

// The fiscal printer's station gets the bank as stored; the separate cheque printer gets it
// zero-filled.
TEST_F(EncCheque, ImpressaoNaEstacaoOuNaImpressoraDeCheques)
{
    // The company's name is what the separate cheque printer receives as payee, seen as LOJA at
    // the end of its line.
    auto empresa = std::make_unique<TEmpresa>();
    empresa->SetNomeEmpresa(QStringLiteral("LOJA"));
    Contexto().InstalaEmpresa(std::move(empresa));
    impressora().SuportaCheque = true;
    MessageScript script;
    script.Expect(QStringLiteral("Deseja Imprimir o Cheque?"), mtConfirmacao, mbSimNao, mrSim);
    Abre(200000, [&](TFEncCheque* d) {
        QTest::keyClick(KeyTarget(d), Qt::Key_F2);
        Preenche(d, QStringLiteral("000001"), QStringLiteral("1500,00"), QStringLiteral("10/04/2026"));
        // Overwrites the 0001 from Preenche with a bare 1, so the two printers can be told apart
        // by how they receive the bank.
        Campo(d, "CodBancoCheque", QStringLiteral("1"));
        FindControl<QPushButton>(d, QStringLiteral("btOkLancCheque"))->click();
    });
    // The date printed is the issue date. The entry date appears in the "BOM PARA" message because
    // the cheque is post-dated.
    EXPECT_EQ(impressora().impressos, QStringList{QStringLiteral("1 1500.00 10/03/2026 BOM PARA 10/04/2026")});

    QStringList dp20;
    // Takes the place of the separate printer's dialog. It writes into dp20, which is declared
    // first and so outlives it.
    TRegistroDialogo impressoraCheques(
        DialogosFechamento::ImprimeChequeDP20,
        [&](const QString& b, double v, const QDate&, const QString& m, const QString& f, const QString&) {
            dp20 << QStringLiteral("%1 %2 %3 %4").arg(b).arg(v, 0, 'f', 2).arg(m, f);
            return true;
        });
    // Switched on just for the second cheque. The fiscal printer still supports cheques at this
    // point, so the count at the end proves that the separate printer takes precedence.
    ambiente.params().ImpCheques.USAIMPCHEQUES = true;
    script.Expect(QStringLiteral("Deseja Imprimir o Cheque?"), mtConfirmacao, mbSimNao, mrSim);
    Abre(200000, [&](TFEncCheque* d) {
        QTest::keyClick(KeyTarget(d), Qt::Key_F2);
        Preenche(d, QStringLiteral("000002"), QStringLiteral("10,00"));
        Campo(d, "CodBancoCheque", QStringLiteral("1"));
        FindControl<QPushButton>(d, QStringLiteral("btOkLancCheque"))->click();
    });
    // The two spaces after the value enclose an empty message: this cheque is at sight and needs
    // no "BOM PARA".
    EXPECT_EQ(dp20, QStringList{QStringLiteral("0001 10.00  LOJA")});
    EXPECT_EQ(impressora().impressos.size(), 1) << "not on the station too";
}

TEST_F(EncCheque, ConsultaTefFechaNaHoraComOComprovante)
{
    ambiente.params().Tef.USACONSCHEQUETEF = true;
    auto tef = std::make_unique<TefConsulta>();
    // The reference is taken before ownership goes to Contexto, so the counters can still be read
    // after the dialog has closed.
    TefConsulta& consulta = *tef;
    Contexto().InstalaTef(std::move(tef));
    // Starts as true so that an action that never ran fails the test instead of looking like a
    // dialog that closed.
    bool aberto = true;
    const bool consultado = Abre(10000, [&](TFEncCheque* d) {
        Lista(d, QStringLiteral("000001"), QStringLiteral("100,00"));
        aberto = d->isVisible();
    });
    EXPECT_TRUE(consultado);
    EXPECT_FALSE(aberto) << "closed at once";
    EXPECT_EQ(consulta.consultas, 1);
    EXPECT_TRUE(consulta.confirmadas.isEmpty()) << "no manager in use: the closing confirms";
    ASSERT_EQ(cheques().Count(), 1);
    EXPECT_EQ(cheques().GetCheque(0)->GetLinhasConsulta(),
              (QStringList{QStringLiteral("CONSULTA CHEQUE"), QStringLiteral("APROVADA")}));
}

TEST_F(EncCheque, CapturadoDeEmitenteComDevolvidosRecusado)
{
    // Must be the same digits the captured cheque carries below, since the fake looks for the
    // exact text.
    banco().devolvidos.insert(QStringLiteral("52998224725"));
    // Replaces the capture dialog with one that returns a finished cheque, so F4 takes it straight
    // to the checks without any field being typed.
    TRegistroDialogo captura(DialogosFechamento::CapturaCheque, [](qint64, const TCheque*) {
        auto c = std::make_unique<TCheque>();
        c->SetDtEmissao(QStringLiteral("10/03/2026"));
        c->SetDtEntrada(QStringLiteral("10/03/2026"));
        c->SetCnpjCpf(QStringLiteral("52998224725"));
        c->SetBanco(QStringLiteral("0001"));
        c->SetNumCheque(QStringLiteral("000009"));
        c->SetValor(20);
        return c;
    });
    MessageScript script;
    script.Expect(QStringLiteral("O CNPJ/CPF informado consta(m) cheque(s) devolvido(s)!"), mtInformacao);
    Abre(10000, [&](TFEncCheque* d) { QTest::keyClick(KeyTarget(d), Qt::Key_F4); });
    EXPECT_TRUE(cheques().Vazia());
}

// The bureau's answers in turn, each consultation taking the next.
class ConsultasCDL {
public:
    // The registered function holds this object's address, so the object must stay where it was
    // built and outlive the dialogs that consult it.
    explicit ConsultasCDL(std::initializer_list<ResultadoConsultaCDL> respostas)
        : respostas_(respostas),
          registro_(DialogosFechamento::ConsultaChequeCDL, [this](TCheque& cheque, const TParametrosCDL&) {
              consultados << cheque.GetNumCheque();
              // With no answer left the cheque is refused, so a consultation the test did not plan
              // cannot get a cheque into the list. The answer is copied before its place in the
              // queue is removed.
              const ResultadoConsultaCDL r = respostas_.empty() ? ResultadoConsultaCDL::Recusado : respostas_.front();
              if (!respostas_.empty())
                  respostas_.pop_front();
              return r;
          })
    {
    }
    QStringList consultados;

private:
    std::deque<ResultadoConsultaCDL> respostas_;
    // Declared last, so it is built after the queue and the list it writes to, and is removed
    // before them.
    TRegistroDialogo<TDialogo<ResultadoConsultaCDL(TCheque&, const TParametrosCDL&)>> registro_;
};

// Every edit of the dialog by name, as the operator sees it.
QMap<QString, QString> Campos(QWidget* d)
{
    QMap<QString, QString> campos;
    for (const QLineEdit* e : d->findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty())
            campos.insert(e->objectName(), e->text());
    return campos;
}

// A consultation the bureau could not make judged nothing: the typed cheque stays, field by
// field, on the entry tab, and "Ok" consults again. A refusal clears it, as "Cancelar" does.
TEST_F(EncCheque, ConsultaNaoFeitaMantemOChequeDigitado)
{
    ambiente.params().ParamEcf.UsaConsCDL = true;
    // One answer per "Ok" below: the first try cannot be made, the second accepts the same cheque,
    // the third refuses another.
    ConsultasCDL bureau({ResultadoConsultaCDL::NaoFeita, ResultadoConsultaCDL::Aceito, ResultadoConsultaCDL::Recusado});
    QMap<QString, QString> digitados, aposFalha, aposRecusa;
    bool naEntrada = false;
    int listadosAposFalha = -1;
    Abre(10000, [&](TFEncCheque* d) {
        QTest::keyClick(KeyTarget(d), Qt::Key_F2);
        Preenche(d, QStringLiteral("000123"), QStringLiteral("40,00"));
        // Taken right before "Ok", so the comparison after the failed consultation covers each
        // named field, including those the dialog filled itself.
        digitados = Campos(d);
        FindControl<QPushButton>(d, QStringLiteral("btOkLancCheque"))->click();
        aposFalha = Campos(d);
        naEntrada = FindControl<QWidget>(d, QStringLiteral("TabLancamento"))->isVisible();
        listadosAposFalha = cheques().Count();
        // Pressed with nothing typed again: the cheque that stayed in the boxes must be enough for
        // a complete second consultation.
        FindControl<QPushButton>(d, QStringLiteral("btOkLancCheque"))->click();
        QTest::keyClick(KeyTarget(d), Qt::Key_F2);
        Preenche(d, QStringLiteral("000124"), QStringLiteral("10,00"));
        FindControl<QPushButton>(d, QStringLiteral("btOkLancCheque"))->click();
        aposRecusa = Campos(d);
    });
    EXPECT_EQ(aposFalha, digitados);
    EXPECT_TRUE(naEntrada) << "still on the entry tab";
    EXPECT_EQ(listadosAposFalha, 0);
    // The number 000123 appears twice, which proves that "Ok" consulted again and did not reuse
    // the failed result.
    EXPECT_EQ(bureau.consultados, (QStringList{"000123", "000123", "000124"}));
    ASSERT_EQ(cheques().Count(), 1) << "the second try was accepted";
    EXPECT_EQ(cheques().GetCheque(0)->GetNumCheque(), QStringLiteral("000123"));
    EXPECT_DOUBLE_EQ(cheques().GetCheque(0)->GetValor(), 40.0);
    EXPECT_EQ(aposRecusa.value(QStringLiteral("NumeroCheque")), QString()) << "a refusal clears the entry";
}

// A captured cheque whose consultation could not be made comes back to the capture as it
// was captured; "Sair" there leaves it out.
TEST_F(EncCheque, CapturadoSemConsultaVoltaACapturaInteiro)
{
    ambiente.params().ParamEcf.UsaConsCDL = true;
    ConsultasCDL bureau({ResultadoConsultaCDL::NaoFeita});
    // The pointers are used just to tell null from not null. The cheque behind them may be gone
    // after the call, hence the copy in devolvido.
    QList<const TCheque*> anteriores;
    TCheque devolvido;
    TRegistroDialogo captura(DialogosFechamento::CapturaCheque, [&](qint64, const TCheque* anterior) {
        anteriores << anterior;
        // A first capture gets no earlier cheque and a repeated one gets the cheque whose
        // consultation failed. Returning nothing then means "Sair" and ends the round.
        if (anterior) {
            devolvido = *anterior;
            return std::unique_ptr<TCheque>(); // Sair
        }
        auto c = std::make_unique<TCheque>();
        // Each field has a value of its own as far as possible, so a field lost or swapped on the
        // way back shows up in the comparison.
        c->SetCmc7(QStringLiteral("<00112345<0180000855>412345678901:"));
        c->SetBanco(QStringLiteral("0001"));
        c->SetAgencia(QStringLiteral("1234"));
        c->SetConta(QStringLiteral("412345678901"));
        c->SetNumCheque(QStringLiteral("000085"));
        c->SetDtConta(QStringLiteral("01/02/2020"));
        c->SetDtEmissao(QStringLiteral("10/03/2026"));
        c->SetDtEntrada(QStringLiteral("10/04/2026"));
        c->SetValor(40);
        c->SetCliente(QStringLiteral("00000123"));
        c->SetTipoPessoa(QStringLiteral("F"));
        c->SetCnpjCpf(QStringLiteral("52998224725"));
        c->SetTelefone(QStringLiteral("(11) 5555-1234"));
        return c;
    });
    // A single F4 leads to both captures; the second is opened by the dialog itself after the
    // failed consultation.
    Abre(10000, [&](TFEncCheque* d) { QTest::keyClick(KeyTarget(d), Qt::Key_F4); });
    // Stops here if the capture was not called twice, because the checks that follow read the
    // first and the last call.
    ASSERT_EQ(anteriores.size(), 2);
    EXPECT_EQ(anteriores.first(), nullptr);
    ASSERT_NE(anteriores.last(), nullptr);
    EXPECT_EQ(QStringList({devolvido.GetCmc7(), devolvido.GetBanco(), devolvido.GetAgencia(), devolvido.GetConta(),
                           devolvido.GetNumCheque(), devolvido.GetDtConta(), devolvido.GetDtEmissao(),
                           devolvido.GetDtEntrada(), QString::number(devolvido.GetValor()), devolvido.GetCliente(),
                           devolvido.GetTipoPessoa(), devolvido.GetCnpjCpf(), devolvido.GetTelefone()}),
              QStringList({"<00112345<0180000855>412345678901:", "0001", "1234", "412345678901", "000085", "01/02/2020",
                           "10/03/2026", "10/04/2026", "40", "00000123", "F", "52998224725", "(11) 5555-1234"}));
    // Consulted once: after "Sair" the cheque is neither sent to the bureau again nor listed.
    EXPECT_EQ(bureau.consultados, QStringList{"000085"});
    EXPECT_TRUE(cheques().Vazia());
}

} // namespace
