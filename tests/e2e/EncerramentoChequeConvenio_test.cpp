// A cash cheque and two agreements by keys on the whole till of CaixaTeclas: what the
// dialogs took reaches the database when the coupon closes, the cheque with every typed
// field and each agreement with its own amount.
#include "CaixaTeclas.h"

#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/pagamentos/forms/EncCheque.h"
#include "closing/pagamentos/forms/EncConvenio.h"
#include "core/config/Contexto.h"
#include "core/config/classProcUnic.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// The beans sold (8,49), F11, the closing screen's `tecla` opening the dialog `D` that
// `acao` moves, then F12 on the closing screen; waits for the till to be free again.
template <class D> bool PagaCom(CaixaTeclas& caixa, Qt::Key tecla, const std::function<void(D*)>& acao, QString& aberta)
{
    caixa.Vende(QStringLiteral("7891000000021"));
    if (!caixa.EsperaItens(1))
        return false;
    ModalDriver driver;
    // Both handlers are registered before F11 is sent, because the windows they act on open as a
    // result of that key. F12 goes out only if the closing screen is still visible once the
    // payment key has returned, so a screen that has already closed gets no further key.
    driver.Expect<TFPdvEnc>([&](TFPdvEnc* tela) {
        QTest::keyClick(KeyTarget(tela), tecla);
        if (tela->isVisible())
            QTest::keyClick(KeyTarget(tela), Qt::Key_F12);
        if (tela->isVisible()) {
            aberta = QStringLiteral("closing screen still open");
            tela->reject();
        }
    });
    driver.Expect<D>([&](D* d) {
        acao(d);
        if (d->isVisible()) {
            aberta = QStringLiteral("dialog still open");
            d->close();
        }
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    const bool agiu = driver.Finish();
    // The wait runs only when the driver succeeded and no window was left open. It keeps the event
    // loop turning until the status text and ProcUnic both report the till free, or gives up after
    // kEsperaMs.
    return agiu && aberta.isEmpty()
           && QTest::qWaitFor(
               [&] { return caixa.Informacao() == QStringLiteral("Caixa Livre!") && ProcUnic()->Livre(); }, kEsperaMs);
}

// Sets the text directly: no key events are sent and QLineEdit does not emit textEdited, so
// whatever hangs on typing does not run. Use Digita where the keys matter.
void Campo(QWidget* d, const char* nome, const QString& texto)
{
    FindControl<QLineEdit>(d, QLatin1String(nome))->setText(texto);
}

// Selecting everything first makes the typed text replace what the box holds; otherwise the keys
// would be added to an amount already there.
void Digita(QWidget* d, const char* nome, const QString& texto)
{
    auto* campo = FindControl<QLineEdit>(d, QLatin1String(nome));
    campo->setFocus();
    campo->selectAll();
    QTest::keyClicks(campo, texto);
}

} // namespace

TEST(EncerramentoChequeConvenio, ChequeAVistaChegaAoCadastroComOTelefone)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    QString aberta;
    ASSERT_TRUE(PagaCom<TFEncCheque>(
        caixa, Qt::Key_F4,
        [](TFEncCheque* d) {
            QTest::keyClick(KeyTarget(d), Qt::Key_F2);
            Campo(d, "DtEmissaoCheque", QStringLiteral("15/03/2024"));
            Campo(d, "DtEntradaCheque", QStringLiteral("15/03/2024"));
            Campo(d, "PessoaCheque", QStringLiteral("F"));
            Campo(d, "CnpjCpfCheque", QStringLiteral("52998224725"));
            Campo(d, "FoneCheque", QStringLiteral("1155551234"));
            Campo(d, "CodBancoCheque", QStringLiteral("0001"));
            Campo(d, "NomeBancoCheque", QStringLiteral("BANCO DO BRASIL"));
            Campo(d, "CodAgenCheque", QStringLiteral("1234"));
            Campo(d, "ContaCheque", QStringLiteral("99887"));
            Campo(d, "NumeroCheque", QStringLiteral("000123"));
            // The amount goes in by keys, unlike the fields above, and equals the price of the
            // single item sold, so this one cheque pays the whole coupon.
            auto* valor = FindControl<TNumEdit>(d, QStringLiteral("ValorCheque"));
            valor->setFocus();
            valor->selectAll();
            QTest::keyClicks(valor, QStringLiteral("8,49"));
            FindControl<QPushButton>(d, QStringLiteral("btOkLancCheque"))->click();
            QTest::keyClick(KeyTarget(d), Qt::Key_F9);
        },
        aberta))
        << aberta.toStdString() << caixa.Diagnostico();

    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    // The phone goes in as 1155551234 and is expected back as (11) 5555-1234. The list has one
    // entry, so a second row for account 99887 would fail too.
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from PreTerc where Conta = '99887'")),
                      {"CODBANCO", "CODAGEN", "CONTA", "NUMCHEQUE", "VLRCHEQUE", "CGCCPF", "TELEFONE"}),
              QStringList{QStringLiteral("0001 1234 99887 000123 8,49 52998224725 (11) 5555-1234")});
}

TEST(EncerramentoChequeConvenio, DoisConveniosCadaUmComSeuValor)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    QString aberta;
    const auto convenio = [](TFEncConvenio* d, const QString& codigo, const QString& valor) {
        Digita(d, "CodConvenio", codigo);
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        // Matricula is checked after Return on the code, so the same lambda serves an agreement
        // that takes these two fields and one that does not.
        if (FindControl<QLineEdit>(d, QStringLiteral("Matricula"))->isEnabled()) {
            Digita(d, "Matricula", QStringLiteral("m123"));
            Digita(d, "Conveniado", QStringLiteral("jose"));
        }
        // With an empty `valor` the amount box keeps what the dialog put there, which is how the
        // second agreement gets the remainder: 8,49 less 5,00 is 3,49.
        if (!valor.isEmpty())
            Digita(d, "VlrConv", valor);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    };
    ASSERT_TRUE(PagaCom<TFEncConvenio>(
        caixa, Qt::Key_F6,
        [&](TFEncConvenio* d) {
            convenio(d, QStringLiteral("0003"), QStringLiteral("5,00"));
            convenio(d, QStringLiteral("0004"), QString());
        },
        aberta))
        << aberta.toStdString() << caixa.Diagnostico();

    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    // Sorting by amount fixes the row order, 5 before 3,49. The parentheses around the expected
    // list keep the comma inside its braces from splitting the macro's arguments.
    EXPECT_EQ(
        Colunas(caixa.Consulta(QStringLiteral("select * from ConvEnceFat order by Valor desc")), {"CONVENIO", "VALOR"}),
        (QStringList{QStringLiteral("0003 5"), QStringLiteral("0004 3,49")}));
}
