// The customer-credit dialog over a fake register of credits: how much of a credit covers
// the rest by GerarTrocoCredito, releasing a row, the sale's list rebuilt from the chosen
// numbers, and earlier choices shown again on reopening.
#include "closing/pagamentos/SelecaoCreditos.h"
#include "closing/pagamentos/forms/EncCredito.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCredito.h"
#include "core/registros/classEncerramento.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

namespace {

// Builds an open credit from its full value and the part used in earlier sales, both in reais.
// What can still be used is the difference: 60 with 10 used leaves 50,00, which SelecaoCreditos
// shows as 5000 cents.
std::unique_ptr<TCredito> Credito(const char* documento, double valor, double aproveitado)
{
    auto c = std::make_unique<TCredito>();
    c->SetCodEmpresa(QStringLiteral("01"));
    c->SetTipoDocto(QStringLiteral("DV"));
    c->SetDocumento(QLatin1String(documento));
    c->SetTipoRegistro(QStringLiteral("C"));
    c->SetValorMov(valor);
    c->SetValorUtilizado(aproveitado);
    return c;
}

// Customer "00000123" holds "D1" of 60,00 with 10,00 used before, and "D2" of 15,00.
class BancoCreditos : public FakeDatabase {
public:
    // Gives a null list, not an empty one, for another company or customer, so the dialog has to
    // cope with both. A match gets a new list on each call, and the caller owns it.
    std::unique_ptr<TColCreditos> BuscaCreditosCliente(const QString& empresa, const QString& codCliente) override
    {
        if (empresa != u"01" || codCliente != u"00000123")
            return nullptr;
        auto lista = std::make_unique<TColCreditos>();
        lista->Add(Credito("D1", 60, 10));
        lista->Add(Credito("D2", 15, 0));
        return lista;
    }
};

TEST(SelecaoCreditos, CreditoQueCobreORestoPorGerarTrocoCredito)
{
    // One credit of 50,00 against a rest of 30,00. "N" takes just the 3000 needed; "S" and an
    // empty setting take all 5000 and leave 2000 as change; "P" asks, and the answer picks between
    // those two results.
    struct Caso {
        const char* gerar;
        int resposta; // -1: not asked
        qint64 usado;
        bool troco;
        qint64 restante;
    } casos[] = {
        {"N", -1, 3000, false, 0},  {"S", -1, 5000, true, 2000}, {"", -1, 5000, true, 2000},
        {"P", 1, 5000, true, 2000}, {"P", 0, 3000, false, 0},
    };
    for (const Caso& c : casos) {
        TColCreditos abertos;
        abertos.Add(Credito("D1", 60, 10));
        SelecaoCreditos s(3000, 3000);
        s.Carrega(&abertos, nullptr);
        int perguntas = 0;
        // The question is passed in as a function, so the test can count the calls: none for a
        // fixed setting, exactly one for "P".
        s.Alterna(0, QLatin1String(c.gerar), [&] {
            ++perguntas;
            return c.resposta == 1;
        });
        SCOPED_TRACE(c.gerar);
        EXPECT_EQ(perguntas, c.resposta < 0 ? 0 : 1);
        // An unused row has no value at all, and -1 keeps that apart from a used amount of 0.
        EXPECT_EQ(s.Linhas()[0].usado.value_or(-1), c.usado);
        EXPECT_EQ(s.Troco(), c.troco);
        // When Troco is true this amount is the change, 5000 less 3000, and no longer a rest to be
        // paid.
        EXPECT_EQ(s.Restante(), c.restante);
    }
}

TEST(SelecaoCreditos, SoltarALinhaDevolveODisponivel)
{
    TColCreditos abertos;
    abertos.Add(Credito("D1", 60, 10));
    abertos.Add(Credito("D2", 15, 0));
    SelecaoCreditos s(3000, 3000);
    s.Carrega(&abertos, nullptr);
    // Row 1 is D2 with 15,00, less than the rest of 30,00. It is used whole and leaves 1500 for
    // the next credit.
    s.Alterna(1, QStringLiteral("N"), [] { return false; });
    EXPECT_EQ(s.Linhas()[1].usado.value_or(-1), 1500) << "a credit below the rest is used whole";
    EXPECT_EQ(s.Linhas()[1].disponivel, 0);
    EXPECT_EQ(s.Restante(), 1500);
    s.Alterna(0, QStringLiteral("N"), [] { return false; });
    EXPECT_EQ(s.Linhas()[0].usado.value_or(-1), 1500);
    // The same call on a used row releases it. The available amount returns to 5000, the 60,00
    // less the 10,00 used earlier, and not to the full 6000; D2's 1500 stays selected.
    s.Alterna(0, QStringLiteral("N"), [] { return false; });
    EXPECT_FALSE(s.Linhas()[0].usado.has_value());
    EXPECT_EQ(s.Linhas()[0].disponivel, 5000);
    EXPECT_EQ(s.Selecionado(), 1500);
    EXPECT_EQ(s.index(0, SelecaoCreditos::Disponivel).data(Qt::EditRole).toDouble(), 50.0) << "a number, not text";
    // The same cell gives text with a decimal comma for display, while the edit role above keeps
    // the plain number.
    EXPECT_EQ(s.index(0, SelecaoCreditos::Disponivel).data().toString(), QStringLiteral("50,00"));
}

class EncCredito : public ::testing::Test {
protected:
    // The PDV set here later forms the start of DocumentoBaixa. The customer placed in the closing
    // has the same code that the fake register answers to.
    EncCredito()
    {
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoCreditos>());
        ambiente.impressora().IniciaVenda();
        ambiente.params().LocalConfig.PDV = QStringLiteral("01");
        auto cliente = std::make_unique<TCliente>();
        cliente->SetCodCliente(QStringLiteral("00000123"));
        enc().SetCliente(std::move(cliente));
    }
    ~EncCredito() override { ExpectNoTopLevelWindow(); }

    TEncerramento& enc() const { return *ambiente.impressora().Encerramento(); }

    // Opens the dialog for 30,00 and returns the cents used. An action that does not press F4 ends
    // in Escape, so it counts as a cancel.
    qint64 Abre(const QString& cliente, const std::function<void(TFEncCredito*)>& acao)
    {
        ModalDriver driver;
        driver.Expect<TFEncCredito>([&](TFEncCredito* d) {
            acao(d);
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        TFEncCredito dialogo;
        const qint64 usado = dialogo.InformaCreditos(QStringLiteral("01"), cliente, 3000, 3000);
        EXPECT_TRUE(driver.Finish());
        return usado;
    }
    // Reads the text the grid displays, not the selection object, and so must be called while the
    // dialog is open.
    static QString Usado(TFEncCredito* d, int linha)
    {
        auto* grade = FindControl<QTableView>(d, QStringLiteral("GridCreditos"));
        return grade->model()->index(linha, SelecaoCreditos::Usado).data().toString();
    }

    SaleEnvironment ambiente;
};

TEST_F(EncCredito, EspacoUsaOCreditoEOkMontaAListaDaVenda)
{
    ambiente.params().ParamEcf.GerarTrocoCredito = QStringLiteral("N");
    QString rotulo, restante, status;
    const qint64 usado = Abre(QStringLiteral("00000123"), [&](TFEncCredito* d) {
        // Space acts on the first row without any move in the grid, so D1 is the credit used.
        QTest::keyClick(KeyTarget(d), Qt::Key_Space);
        rotulo = FindControl<QLabel>(d, QStringLiteral("lbVlrRestante"))->text();
        restante = FindControl<QLineEdit>(d, QStringLiteral("VlrRestante"))->text();
        status = FindControl<QLabel>(d, QStringLiteral("BarraStatus"))->text();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(rotulo, QStringLiteral("Valor Restante"));
    EXPECT_EQ(restante, QStringLiteral("0,00"));
    EXPECT_EQ(status, QStringLiteral(" Para aproveitar o crédito utilize a <Barra de Espaço> ou <Duplo Clique>"));
    EXPECT_EQ(usado, 3000);
    ASSERT_EQ(enc().GetCreditos()->Count(), 1);
    // This refers into the sale's list, which OK builds anew, so it is read completely before the
    // dialog is opened again below.
    const TCredito& c = *enc().GetCreditos()->GetItem(0);
    EXPECT_EQ(c.GetDocumento(), QStringLiteral("D1"));
    EXPECT_EQ(c.GetCodCliente(), QStringLiteral("00000123"));
    EXPECT_EQ(c.GetTipoDoctoBaixa(), QStringLiteral("56"));
    QString coo;
    ambiente.impressora().RetornaCOO(coo);
    EXPECT_EQ(c.GetDocumentoBaixa(), QStringLiteral("01") + coo);
    EXPECT_DOUBLE_EQ(c.GetValorMov(), 60);
    EXPECT_DOUBLE_EQ(c.GetValorUtilizado(), 10);
    // The 30,00 of this sale is kept apart from the 10,00 used earlier, and the credit's own value
    // of 60 is not reduced.
    EXPECT_DOUBLE_EQ(c.GetValorUtilizar(), 30);

    // Reopened: the choice is shown again, and OK keeps it.
    QString marcado;
    // No Space this time, since it would release the row that is already marked. F4 alone must
    // give the same 3000, and the list must still hold one credit, not two.
    const qint64 denovo = Abre(QStringLiteral("00000123"), [&](TFEncCredito* d) {
        marcado = Usado(d, 0);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(marcado, QStringLiteral("30,00"));
    EXPECT_EQ(denovo, 3000);
    EXPECT_EQ(enc().GetCreditos()->Count(), 1);
}

TEST_F(EncCredito, TrocoComGerarTrocoS)
{
    ambiente.params().ParamEcf.GerarTrocoCredito = QStringLiteral("S");
    QString rotulo, restante;
    // D1's whole 50,00 is used against 30,00, so the label changes to the change amount, the field
    // shows 20,00, and the returned value is higher than what was due.
    const qint64 usado = Abre(QStringLiteral("00000123"), [&](TFEncCredito* d) {
        QTest::keyClick(KeyTarget(d), Qt::Key_Space);
        rotulo = FindControl<QLabel>(d, QStringLiteral("lbVlrRestante"))->text();
        restante = FindControl<QLineEdit>(d, QStringLiteral("VlrRestante"))->text();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(rotulo, QStringLiteral("   Valor Troco"));
    EXPECT_EQ(restante, QStringLiteral("20,00"));
    EXPECT_EQ(usado, 5000);
}

TEST_F(EncCredito, CancelarMantemAListaESemCreditosOkEsvazia)
{
    enc().SetCreditos(std::make_unique<TColCreditos>());
    // A choice made earlier in the sale, with a number that the fake register does not list for
    // this customer.
    enc().GetCreditos()->Add(Credito("D9", 20, 0));
    // A row is selected but F4 is never pressed, so the dialog returns 0 and the selection does
    // not reach the sale's list.
    EXPECT_EQ(Abre(QStringLiteral("00000123"), [](TFEncCredito* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Space); }),
              0);
    EXPECT_EQ(enc().GetCreditos()->Count(), 1) << "Cancel keeps the earlier choices";

    int linhas = -1;
    // For this customer the register gives a null list: the grid has no rows, and OK rebuilds the
    // sale's list from nothing. That drops D9, which the cancel before had kept.
    const qint64 usado = Abre(QStringLiteral("00000999"), [&](TFEncCredito* d) {
        linhas = FindControl<QTableView>(d, QStringLiteral("GridCreditos"))->model()->rowCount();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(linhas, 0);
    EXPECT_EQ(usado, 0);
    EXPECT_EQ(enc().GetCreditos()->Count(), 0);
}

} // namespace
