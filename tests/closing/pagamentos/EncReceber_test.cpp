// The receivable dialog and its hand-typed instalments over a fake database: the terms
// check, the contract customer's due date, the instalments by rate with their interest as
// the receivable's surcharge, and what Cancel and a refused check leave behind.
#include "ContextoFixo.h"
#include "closing/pagamentos/forms/EncReceber.h"
#include "closing/pagamentos/forms/InfParcelas.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classReceber.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/Mnemonico.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// The tests drive the receivable dialog by keys, and the instalments dialog it opens, then read
// the result back from the receivable in the closing record. The fake database supplies the terms,
// the weekly due date and the answers on the customer; the fixture installs it, starts a sale with
// a customer and offers 100,00 to receive. Tests steer a run by changing the fake or the remaining
// amount, sometimes while a dialog is open. Expectations on dialogs and messages must be queued
// before the action that raises them.
class BancoPrazos : public FakeDatabase {
public:
    QStandardItemModel lista;
    // Handed back as the weekly due date whatever the arguments; it stays an invalid date until a
    // test sets it.
    QDate semanal;
    // The answer for any customer code; turning it false puts the customer in debt, even with a
    // dialog already open.
    bool semAtraso = true;

    BancoPrazos() { DefineLista({{"1", "030", "30 DIAS"}, {"1", "060", "30/60"}}); }

    // tipopagto, code, description per row; a contract row comes first.
    void DefineLista(const std::vector<std::array<const char*, 3>>& linhas, int diaSemanal = 0)
    {
        // clear() drops the headers along with the rows, so the labels have to be set again after
        // it.
        lista.clear();
        // The order of these labels must match the order in which the items of a row are added
        // below, because a row is filled by position.
        lista.setHorizontalHeaderLabels({QStringLiteral("TipoPagto"), QStringLiteral("CodPrazo"),
                                         QStringLiteral("Descricao"), QStringLiteral("diasemanal"),
                                         QStringLiteral("carencia"), QStringLiteral("diavenc"),
                                         QStringLiteral("pagtoquinzenal")});
        for (const auto& l : linhas) {
            QList<QStandardItem*> itens;
            for (const char* texto : l)
                itens << new QStandardItem(QLatin1String(texto));
            itens << new QStandardItem(QString::number(diaSemanal)) << new QStandardItem(QStringLiteral("0"))
                  << new QStandardItem(QStringLiteral("0")) << new QStandardItem(QStringLiteral("N"));
            // The model takes ownership of the items, so nothing here deletes them.
            lista.appendRow(itens);
        }
    }

    QAbstractItemModel* AbreCondPag() override { return &lista; }
    TDescricaoLookup ConfiguraLookupCondPag() override
    {
        return {&lista, QStringLiteral("CODPRAZO"), QStringLiteral("Descricao")};
    }
    std::unique_ptr<TCondPag> BuscaCondPag(const QString& codPrazo) override
    {
        auto cond = std::make_unique<TCondPag>();
        // Padding lets a code be typed short: "60" becomes "060" and is found, while "99" becomes
        // "099" and is not.
        const QString codigo = codPrazo.rightJustified(3, u'0');
        if (codigo == u"030" || codigo == u"060") {
            cond->SetCodigo(codigo);
            cond->SetNumParcelas(codigo == u"030" ? 1 : 2);
            // Instalments count from 1, at 30 days apart: "060" gets 30 and 60 days.
            for (int n = 1; n <= cond->GetNumParcelas(); ++n)
                cond->SetDias(n, 30 * n);
        }
        // An unknown term comes back as an object with its code unset, not as null.
        return cond;
    }
    QDate CalculaVencimentoSemanal(int, int, const QDate&) override { return semanal; }
    bool VerificaClienteSemAtraso(const QString&) override { return semAtraso; }
    // The credit limit lets everything through, so a customer refusal in these tests comes from
    // the debt answer alone.
    bool VerificaLimiteCredito(const QString&, double) override { return true; }
};

class EncReceber : public ::testing::Test {
protected:
    EncReceber()
    {
        auto banco = std::make_unique<BancoPrazos>();
        // The raw pointer is taken before the move, which empties the unique_ptr; tests use it to
        // change the fake's answers later.
        banco_ = banco.get();
        Contexto().InstalaDmPdvFisc(std::move(banco));
        ambiente.impressora().IniciaVenda();
        ambiente.params().ParaFat.ClienteAtrasoNF = QStringLiteral("1");
        ambiente.params().ParaFat.ChecaLimiteCliente = QStringLiteral("N");
        // The customer is put in the closing record before a dialog opens; its code is what the
        // receivable is expected to carry afterwards.
        auto cliente = std::make_unique<TCliente>();
        cliente->SetCodCliente(QStringLiteral("00000123"));
        enc().SetCliente(std::move(cliente));
        // Due dates are compared against the printer's movement date, so the expected values do
        // not depend on the day the tests run.
        movimento_ = ambiente.impressora().DataMovimento();
    }
    ~EncReceber() override { ExpectNoTopLevelWindow(); }

    TEncerramento& enc() const { return *ambiente.impressora().Encerramento(); }
    TReceber& receber() const { return *enc().GetReceber(); }

    // parcelas acts inside the instalments dialog the action opens, if any.
    qint64 Abre(const std::function<void(TFEncReceber*)>& acao,
                const std::function<void(TFInfParcelas*)>& parcelas = nullptr)
    {
        ModalDriver driver;
        TFEncReceber dialogo(contexto);
        driver.Expect<TFEncReceber>([&](TFEncReceber* r) {
            acao(r);
            // Actions that do not confirm with F4, or whose F4 is refused, end here as a cancel
            // and make InformaReceber return 0.
            if (r->isVisible())
                QTest::keyClick(KeyTarget(r), Qt::Key_Escape);
        });
        // Queued second because this dialog opens from inside the action of the first one.
        if (parcelas)
            driver.Expect<TFInfParcelas>(parcelas);
        const qint64 valor = dialogo.InformaReceber();
        EXPECT_TRUE(driver.Finish());
        return valor;
    }
    static void Digita(QWidget* d, const QString& nome, const QString& texto)
    {
        auto* campo = FindControl<QLineEdit>(d, nome);
        campo->setFocus();
        campo->selectAll();
        TypeText(campo, texto);
    }
    static void Enter(QWidget* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Return); }
    static void F4(QWidget* d) { QTest::keyClick(KeyTarget(d), Qt::Key_F4); }
    // 100,00 in three at 2 %: the number confirmed with Enter computes the rows.
    static void TresParcelasA2(TFInfParcelas* p)
    {
        // The rate goes in before the number, since Enter on the number is what computes the rows
        // from both.
        Digita(p, QStringLiteral("TaxaJuros"), QStringLiteral("2"));
        Digita(p, QStringLiteral("NumParcelas"), QStringLiteral("3"));
        Enter(p);
    }
    static QString Texto(QWidget* d, const char* nome)
    {
        return FindControl<QLineEdit>(d, QLatin1String(nome))->text();
    }
    // addMonths keeps the day of the month and falls back to the last day where the month is
    // shorter, so these dates are not steps of 30 days.
    QString Mes(int meses) const { return movimento_.addMonths(meses).toString(QStringLiteral("dd/MM/yyyy")); }

    SaleEnvironment ambiente;
    // Not owned: the fake belongs to the context it was installed in.
    BancoPrazos* banco_ = nullptr;
    // In cents, so 100,00 remains to be received; tests change its restante to alter what the
    // dialog offers.
    ContextoFixo contexto{10000};
    QDate movimento_;
};

// 100,00 in three at 2 % gives equal rows of 34,68: 100 x 0,02 / (1 - 1,02^-3) = 34,6755, rounded.
// Three of them make 104,04, so the interest is 4,04 and the dialog returns 10404 cents.
TEST_F(EncReceber, ParcelasPorTaxaViramOAcrescimoDoReceber)
{
    MessageScript mensagens;
    QStringList linhas;
    bool quartaLivre = true;
    const auto parcelas = [&](TFInfParcelas* p) {
        // OK is disabled until the number of instalments has been confirmed.
        EXPECT_FALSE(FindControl<QPushButton>(p, QStringLiteral("btOk"))->isEnabled());
        TresParcelasA2(p);
        // An amount open for typing would add " livre" to its line. The expected lines have no
        // such ending, so rows computed with a rate must be locked.
        for (int n = 1; n <= 3; ++n)
            linhas << p->DtParc(n)->text() + u' ' + p->VlrParc(n)->text()
                          + (p->VlrParc(n)->isEnabled() ? QStringLiteral(" livre") : QString());
        quartaLivre = p->DtParc(4)->isEnabled() || p->VlrParc(4)->isEnabled();
        EXPECT_EQ(Texto(p, "EdtTotalJuros"), QStringLiteral("4,04"));
        EXPECT_EQ(Texto(p, "EdtValorRestante"), QStringLiteral("0,00"));
        F4(p);
    };
    QString rotulo;
    bool cancelaAtivo = true;
    const qint64 valor = Abre(
        [&](TFEncReceber* r) {
            QTest::mouseClick(FindControl<QPushButton>(r, QStringLiteral("BtInfParc")), Qt::LeftButton);
            // A hidden label is recorded as an empty text, so the later comparison checks its
            // visibility as well as its wording.
            rotulo = FindControl<QLabel>(r, QStringLiteral("LbParcinform"))->isVisible()
                         ? FindControl<QLabel>(r, QStringLiteral("LbParcinform"))->text()
                         : QString();
            cancelaAtivo = FindControl<QPushButton>(r, QStringLiteral("btCancReceber"))->isEnabled();
            F4(r);
        },
        parcelas);

    EXPECT_EQ(linhas, (QStringList{Mes(1) + QStringLiteral(" 34,68"), Mes(2) + QStringLiteral(" 34,68"),
                                   Mes(3) + QStringLiteral(" 34,68")}));
    EXPECT_FALSE(quartaLivre) << "rows after the plan are closed";
    EXPECT_EQ(rotulo, QStringLiteral("Parcelas informadas manualmente."));
    EXPECT_FALSE(cancelaAtivo);
    EXPECT_EQ(valor, 10404);
    EXPECT_TRUE(receber().GetDigitado());
    EXPECT_DOUBLE_EQ(receber().GetCondPag()->GetAcrescimo(), 4.04);
    EXPECT_EQ(receber().GetCodCliente(), QStringLiteral("00000123"));
    ASSERT_EQ(receber().GetParcelas()->Count(), 3);
    const TParc& ultima = *receber().GetParcelas()->GetItem(2);
    EXPECT_EQ(ultima.GetDtVencimento(), Mes(3));
    EXPECT_DOUBLE_EQ(ultima.GetValor(), 34.68);
    // An instalment also carries figures of the whole plan, here the count of 3 and the total
    // interest of 4,04.
    EXPECT_EQ(ultima.GetNumParcelas(), 3);
    EXPECT_DOUBLE_EQ(ultima.GetTotalJuros(), 4.04);
}

// The receivable's action ends without F4, so the Escape in Abre cancels it after the instalments
// were already saved. The saved rows, the amount and the surcharge of 4,04 must all go, or the
// closing would keep interest on nothing.
TEST_F(EncReceber, CancelarDepoisDasParcelasEsvaziaOReceberEOAcrescimo)
{
    const qint64 valor = Abre(
        [&](TFEncReceber* r) {
            QTest::mouseClick(FindControl<QPushButton>(r, QStringLiteral("BtInfParc")), Qt::LeftButton);
        },
        [](TFInfParcelas* p) {
            TresParcelasA2(p);
            F4(p);
        });
    EXPECT_EQ(valor, 0);
    EXPECT_EQ(receber().GetParcelas()->Count(), 0);
    EXPECT_DOUBLE_EQ(receber().GetValor(), 0);
    EXPECT_DOUBLE_EQ(receber().GetCondPag()->GetAcrescimo(), 0);
    EXPECT_FALSE(receber().GetDigitado());
}

// Reopened over a plan, the rows show it and OK waits for the number to be confirmed.
TEST_F(EncReceber, ReabertoMostraOPlanoComOkDesligadoAteRecalcular)
{
    // This first run only saves a plan; the second builds a new dialog over the same receivable
    // and must find the plan there.
    Abre(
        [&](TFEncReceber* r) {
            QTest::mouseClick(FindControl<QPushButton>(r, QStringLiteral("BtInfParc")), Qt::LeftButton);
            F4(r);
        },
        [](TFInfParcelas* p) {
            TresParcelasA2(p);
            F4(p);
        });

    // Both flags start opposite to what is expected, so an action that did not run cannot pass.
    bool okAntes = true, okDepois = false;
    QString valorDois;
    const auto reaberto = [&](TFInfParcelas* p) {
        okAntes = FindControl<QPushButton>(p, QStringLiteral("btOk"))->isEnabled();
        valorDois = p->VlrParc(2)->text();
        // The number is confirmed without being retyped: the plan recomputes to the same 10404 and
        // OK becomes available.
        FindControl<QLineEdit>(p, QStringLiteral("NumParcelas"))->setFocus();
        Enter(p);
        okDepois = FindControl<QPushButton>(p, QStringLiteral("btOk"))->isEnabled();
        F4(p);
    };
    const qint64 valor = Abre(
        [&](TFEncReceber* r) {
            QTest::mouseClick(FindControl<QPushButton>(r, QStringLiteral("BtInfParc")), Qt::LeftButton);
            F4(r);
        },
        reaberto);
    EXPECT_FALSE(okAntes);
    EXPECT_EQ(valorDois, QStringLiteral("34,68"));
    EXPECT_TRUE(okDepois);
    EXPECT_EQ(valor, 10404);
}

// "&Inf. Parcelas" of the receivable, the receivable then left with Esc.
void InfParcelas(TFEncReceber* r)
{
    QTest::mouseClick(FindControl<QPushButton>(r, QStringLiteral("BtInfParc")), Qt::LeftButton);
}

// 100,00 in three at 0 %: the rows stay free for typing, the last due in three months.
void TresParcelasSemJuros(TFInfParcelas* p)
{
    // The rate is left alone and must already be 0. That holds for a receivable without a plan,
    // but a caller reopening one saved at 2 % has to type 0 first.
    auto* numero = FindControl<QLineEdit>(p, QStringLiteral("NumParcelas"));
    numero->setFocus();
    numero->selectAll();
    TypeText(numero, QStringLiteral("3"));
    QTest::keyClick(KeyTarget(p), Qt::Key_Return);
}

// The date typed into a masked row: only its digits.
void DigitaData(QLineEdit* campo, const QDate& data)
{
    campo->setFocus();
    campo->selectAll();
    // The mask supplies the slashes, so 15/03/2024 is typed as 15032024.
    TypeText(campo, data.toString(QStringLiteral("ddMMyyyy")));
}

// Each row check on leaving with Enter: the message, and the focus kept on the row.
TEST_F(EncReceber, LinhasDeParcelaConferidasAoSairComEnter)
{
    const QDate hoje(2024, 3, 15); // the fixed clock
    // altera spoils one row and returns its field, which is the one expected to keep the focus.
    struct Caso {
        const char* nome;
        std::function<QLineEdit*(TFInfParcelas*)> altera;
        QString texto;
    } casos[] = {
        {"valor zero",
         [](TFInfParcelas* p) {
             p->VlrParc(2)->setFocus();
             p->VlrParc(2)->selectAll();
             TypeText(p->VlrParc(2), QStringLiteral("0"));
             return p->VlrParc(2);
         },
         QStringLiteral("O Valor da Parcela não pode ser 0(Zero)!")},
        {"antes de hoje",
         [&](TFInfParcelas* p) {
             DigitaData(p->DtParc(1), hoje.addDays(-1));
             return p->DtParc(1);
         },
         QStringLiteral("O Vencimento não pode ser Inferior a Data Atual.")},
        {"igual a anterior",
         [&](TFInfParcelas* p) {
             // Row 3 receives the very date of row 2: being equal is refused, so due dates must
             // strictly increase.
             DigitaData(p->DtParc(3), QDate::fromString(p->DtParc(2)->text(), QStringLiteral("dd/MM/yyyy")));
             return p->DtParc(3);
         },
         QStringLiteral(" O Vencimento da Parcela 03 tem que ser Superior \r aos Vencimentos anteriores!")},
        {"data inexistente",
         [](TFInfParcelas* p) {
             p->DtParc(2)->setFocus();
             p->DtParc(2)->selectAll();
             // The 31st of February fits the mask but is no date, which separates this check from
             // those that compare dates.
             TypeText(p->DtParc(2), QStringLiteral("31022025"));
             return p->DtParc(2);
         },
         QStringLiteral("Data da Parcela 02 Inválida !")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new script for every case keeps a message from being counted for its neighbour.
        MessageScript mensagens;
        mensagens.Expect(c.texto, mtAlerta);
        QWidget* focoDepois = nullptr;
        QLineEdit* campo = nullptr;
        Abre(InfParcelas, [&](TFInfParcelas* p) {
            TresParcelasSemJuros(p);
            campo = c.altera(p);
            Enter(p);
            // The focus is taken right after Enter, before Escape closes the dialog and moves it
            // elsewhere.
            focoDepois = QApplication::focusWidget();
            QTest::keyClick(KeyTarget(p), Qt::Key_Escape);
        });
        // Only the addresses are compared; the field is not dereferenced once its dialog has
        // closed.
        EXPECT_EQ(focoDepois, campo);
    }
}

// OK checks the rows from the last back: of two bad rows the later one is named, and the
// dialog stays open.
TEST_F(EncReceber, OkConfereAsLinhasDaUltimaParaAPrimeira)
{
    const QDate hoje(2024, 3, 15);
    MessageScript mensagens;
    mensagens.Expect(QStringLiteral(" O Vencimento da Parcela 03 tem que ser Superior \r aos Vencimentos anteriores!"),
                     mtAlerta);
    bool aberto = false;
    QString foco;
    Abre(InfParcelas, [&](TFInfParcelas* p) {
        TresParcelasSemJuros(p);
        // Typed without Enter: only OK's own checks see them.
        DigitaData(p->DtParc(1), hoje.addDays(-1));
        // 16/03/2024 is after today but before row 2, due in two months, while row 1 is yesterday.
        // Both rows are bad, and the message about row 03 shows which one was checked first.
        DigitaData(p->DtParc(3), hoje.addDays(1));
        F4(p);
        aberto = p->isVisible();
        foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        if (aberto)
            QTest::keyClick(KeyTarget(p), Qt::Key_Escape);
    });
    EXPECT_TRUE(aberto);
    EXPECT_EQ(foco, QStringLiteral("DtParc03"));
    // The refused OK must not have stored a part of the rows.
    EXPECT_EQ(receber().GetParcelas()->Count(), 0);
}

// Rows typed above the amount are refused on OK and the earlier plan stays; "&Limpar" then
// starts over and empties the receivable at once.
TEST_F(EncReceber, SomaAcimaDoRestanteRecusadaELimparRecomeca)
{
    // Saves a first plan of three at 2 %, which the refused OK must leave in place.
    const auto salva = [](TFInfParcelas* p) {
        TresParcelasA2(p);
        F4(p);
    };
    Abre(
        [](TFEncReceber* r) {
            QTest::mouseClick(FindControl<QPushButton>(r, QStringLiteral("BtInfParc")), Qt::LeftButton);
            F4(r);
        },
        salva);
    ASSERT_EQ(receber().GetParcelas()->Count(), 3);

    MessageScript mensagens;
    mensagens.Expect(QStringLiteral("O Valor Total das parcelas não pode ultrapassar \ro Valor Restante a ser Pago."),
                     mtAlerta);
    QString restante, taxa, numero, linha1;
    bool aberto = false, okDepois = true, linha4Livre = false;
    int guardadasAntes = -1, guardadasDepois = -1;
    double valorDepois = -1;
    QString foco;
    Abre(InfParcelas, [&](TFInfParcelas* p) {
        // The rate of the saved plan is replaced by 0 so that the rows are open for typing.
        Digita(p, QStringLiteral("TaxaJuros"), QStringLiteral("0"));
        TresParcelasSemJuros(p);
        p->VlrParc(3)->setFocus();
        p->VlrParc(3)->selectAll();
        TypeText(p->VlrParc(3), QStringLiteral("50"));
        Enter(p);
        restante = Texto(p, "EdtValorRestante");
        F4(p);
        aberto = p->isVisible();
        // Counted between the refused OK and the clearing, because the clearing empties the
        // receivable while the dialog is still open.
        guardadasAntes = receber().GetParcelas()->Count();
        Mnemonico(p, Qt::Key_L);
        guardadasDepois = receber().GetParcelas()->Count();
        valorDepois = receber().GetValor();
        taxa = Texto(p, "TaxaJuros");
        numero = Texto(p, "NumParcelas");
        linha1 = p->DtParc(1)->text() + u' ' + p->VlrParc(1)->text();
        linha4Livre = p->DtParc(4)->isEnabled() && p->VlrParc(4)->isEnabled();
        okDepois = FindControl<QPushButton>(p, QStringLiteral("btOk"))->isEnabled();
        foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QTest::keyClick(KeyTarget(p), Qt::Key_Escape);
    });
    // Rows 1 and 2 hold 33,33 and row 3 now 50,00, in all 116,66 against the 100,00 to pay: the
    // rest goes to -16,66.
    EXPECT_EQ(restante, QStringLiteral("-16,66"));
    EXPECT_TRUE(aberto) << "an over-sum keeps the dialog open";
    EXPECT_EQ(guardadasAntes, 3) << "a refused OK leaves the earlier plan";
    EXPECT_EQ(guardadasDepois, 0);
    EXPECT_DOUBLE_EQ(valorDepois, 0);
    EXPECT_EQ(taxa, QStringLiteral("0,00"));
    EXPECT_EQ(numero, QStringLiteral("0"));
    // A masked date with no digits reads as its two slashes, followed here by the space and the
    // zero amount.
    EXPECT_EQ(linha1, QStringLiteral("// 0,00"));
    // Row 4 was closed under the plan of three; clearing opens the rows beyond it again.
    EXPECT_TRUE(linha4Livre);
    EXPECT_FALSE(okDepois);
    EXPECT_EQ(foco, QStringLiteral("TaxaJuros"));
}

// A customer in debt found on the instalments' OK: the rows are cleared as by "&Limpar".
TEST_F(EncReceber, DebitoNoOkDasParcelasLimpaAsLinhas)
{
    MessageScript mensagens;
    mensagens.Expect(QStringLiteral("Não será possível gerar Receber para este Cliente! Cliente em Débito!"), mtAlerta);
    QString linha1;
    bool aberto = false;
    Abre(InfParcelas, [&](TFInfParcelas* p) {
        TresParcelasA2(p);
        // The debt appears only after the rows were computed, so it is the check made by OK that
        // has to find it.
        banco_->semAtraso = false;
        F4(p);
        aberto = p->isVisible();
        linha1 = p->VlrParc(1)->text();
        QTest::keyClick(KeyTarget(p), Qt::Key_Escape);
    });
    EXPECT_TRUE(aberto);
    EXPECT_EQ(linha1, QStringLiteral("0,00"));
    EXPECT_EQ(receber().GetParcelas()->Count(), 0);
}

// The unknown code is complained about twice, on Enter and on F4, and does not close the dialog.
// The same run then goes on with "60" and 80,00 and returns 8000.
TEST_F(EncReceber, PrazoInexistenteSoRecusadoNoEnterOuNoOk)
{
    MessageScript mensagens;
    const qint64 valor = Abre([&](TFEncReceber* r) {
        Digita(r, QStringLiteral("CodPrazoRec"), QStringLiteral("99"));
        EXPECT_EQ(Texto(r, "VlrReceber"), QStringLiteral("100,00")) << "a typed code takes the remaining amount";
        // Typing alone shows no message, though the amount has already been offered.
        EXPECT_TRUE(mensagens.Shown().isEmpty());
        mensagens.Expect(QStringLiteral("Prazo não cadastrado."), mtAlerta);
        Enter(r);
        mensagens.VerifyAndClear();
        mensagens.Expect(QStringLiteral("Prazo não cadastrado."), mtAlerta);
        F4(r);
        mensagens.VerifyAndClear();
        Digita(r, QStringLiteral("CodPrazoRec"), QStringLiteral("60"));
        // A typed amount replaces the 100,00 offered by the code, so the receivable is for 80,00.
        Digita(r, QStringLiteral("VlrReceber"), QStringLiteral("80"));
        F4(r);
    });
    EXPECT_EQ(valor, 8000);
    EXPECT_EQ(receber().GetCondPag()->GetCodigo(), QStringLiteral("060"));
    ASSERT_EQ(receber().GetParcelas()->Count(), 2);
    EXPECT_EQ(receber().GetParcelas()->GetItem(1)->GetDtVencimento(),
              movimento_.addDays(60).toString(QStringLiteral("dd/MM/yyyy")));
}

// A code offers the remaining amount only while none was given: a code changed after an
// offer offers again, and an amount typed before the code stays the receivable's.
TEST_F(EncReceber, ValorDigitadoAntesDoPrazoFica)
{
    const qint64 oferecido = Abre([&](TFEncReceber* r) {
        Digita(r, QStringLiteral("CodPrazoRec"), QStringLiteral("30"));
        // The remaining amount changes under the open dialog; the second code must ask for it
        // again and offer 80,00, not repeat the first 100,00.
        contexto.restante = 8000;
        Digita(r, QStringLiteral("CodPrazoRec"), QStringLiteral("60"));
        F4(r);
    });
    EXPECT_EQ(oferecido, 8000);

    double mostrado = 0;
    const qint64 valor = Abre([&](TFEncReceber* r) {
        Digita(r, QStringLiteral("VlrReceber"), QStringLiteral("50"));
        Enter(r);
        // Sent to whatever has the focus, so it also checks that Enter on the amount leads to the
        // term code: the "30" must end up as "030".
        TypeText(QApplication::focusWidget(), QStringLiteral("30"));
        mostrado = FindControl<TNumEdit>(r, QStringLiteral("VlrReceber"))->Value();
        F4(r);
    });
    EXPECT_EQ(mostrado, 50.0);
    EXPECT_EQ(valor, 5000);
    EXPECT_EQ(receber().GetValor(), 50.0);
    EXPECT_EQ(receber().GetCondPag()->GetCodigo(), QStringLiteral("030"));
}

// The term itself is valid, so the refusal comes from the debt alone. F4 keeps the dialog open,
// the Escape in Abre then ends it with 0, and the term code must not have reached the receivable.
TEST_F(EncReceber, DebitoRecusadoDeixaOReceberComoEstava)
{
    banco_->semAtraso = false;
    MessageScript mensagens;
    mensagens.Expect(QStringLiteral("Não será possível gerar Receber para este Cliente! Cliente em Débito!"), mtAlerta);
    bool aberto = false;
    const qint64 valor = Abre([&](TFEncReceber* r) {
        Digita(r, QStringLiteral("CodPrazoRec"), QStringLiteral("30"));
        F4(r);
        aberto = r->isVisible();
    });
    EXPECT_TRUE(aberto);
    EXPECT_EQ(valor, 0);
    EXPECT_EQ(receber().GetParcelas()->Count(), 0);
    EXPECT_TRUE(receber().GetCondPag()->GetCodigo().isEmpty());
}

TEST_F(EncReceber, ContratoSemanalSemPrazoEPrimeiroVencimentoDoContrato)
{
    // A contract row has type "2" and no term code; the 4 is its weekday column, and the
    // description is the text shown in the label.
    banco_->DefineLista({{"2", "", "Quarta-feira"}}, 4);
    banco_->semanal = QDate(2024, 3, 20);
    // Changed before the dialog opens, because with a contract the amount is already filled in
    // without a code being typed.
    contexto.restante = 4200;
    QString rotulo;
    bool prazoVisivel = true;
    const qint64 valor = Abre([&](TFEncReceber* r) {
        rotulo = FindControl<QLabel>(r, QStringLiteral("LbParcinform"))->text();
        prazoVisivel = FindControl<QLineEdit>(r, QStringLiteral("CodPrazoRec"))->isVisible()
                       || FindControl<QComboBox>(r, QStringLiteral("MostraPrazoRec"))->isVisible();
        EXPECT_EQ(Texto(r, "VlrReceber"), QStringLiteral("42,00"));
        // F4 is the first key pressed: with a contract neither a term nor an amount has to be
        // entered.
        F4(r);
    });
    EXPECT_EQ(rotulo, QStringLiteral("Pagamento semanal:  Quarta-feira (20/03/2024)"));
    EXPECT_FALSE(prazoVisivel);
    EXPECT_EQ(valor, 4200);
    ASSERT_EQ(receber().GetParcelas()->Count(), 1);
    // The single instalment falls on the date supplied by the fake, not on one counted from the
    // movement date.
    EXPECT_EQ(receber().GetParcelas()->GetItem(0)->GetDtVencimento(), QStringLiteral("20/03/2024"));
}

} // namespace
