// The Farmácia Popular windows as the closing opens them, offscreen on a real till database:
// the patient's UF checked against the states table and the date against the printer's
// movement date, the dose bounded by the sale item of that product, and the review window
// shown beside the sale, disabled, cancelling a refused item on the printer and in the
// database.
#include "FarmaciaPopularTeste.h"
#include "data/sql/VendaTeste.h"
#include "harness/DigitaCampo.h"
#include "harness/FindControl.h"
#include "harness/FixedClock.h"
#include "harness/ModalDriver.h"
#include "services/forms/ConfProdFarmaPop.h"
#include "services/forms/DialogosFarmaciaPopular.h"
#include "services/forms/InfPaciente.h"
#include "services/forms/Posologia.h"

#include "closing/kit/FabricaDialogos.h"
#include "core/config/BloqueioEntradaUI.h"
#include "core/config/forms/NumEdit.h"
#include "core/registros/classProduto.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

using sql::teste::VendaTeste;

// Fixture for the windows that ask for input or show progress during a Farmácia Popular sale. Each
// test opens its window through the production entry point, while a message script supplies the
// expected answers and a driver or a pause callback looks inside the window.
class JanelasFarmacia : public ::testing::Test {
protected:
    JanelasFarmacia()
    {
        // The first two tests open their windows through DialogosFechamento, so the service's
        // dialogs have to be registered before a test body runs.
        RegistraDialogosFarmaciaPopular();
        // SP is the state the patient test relies on: "sp" must be found in the table, while "XX"
        // must not.
        v.banco.Insere(QStringLiteral("Estados"), {{{QStringLiteral("Estado"), QStringLiteral("SP")},
                                                    {QStringLiteral("Descricao"), QStringLiteral("SÃO PAULO")}}});
    }
    // The body of a destructor runs before the members are destroyed, so a window left open is
    // reported while the database and the fixed clock still exist.
    ~JanelasFarmacia() override { ExpectNoTopLevelWindow(); }

    static QString Texto(QWidget* d, const char* nome)
    {
        return FindControl<QLineEdit>(d, QLatin1String(nome))->text();
    }

    // Declared ahead of the sale, so the date is already fixed when the sale is built and stays
    // fixed until it is gone.
    FixedClockGuard relogio{QDateTime(QDate(2024, 3, 15), QTime(10, 0))}; // the printer's movement date
    VendaTeste v;
};

TEST_F(JanelasFarmacia, PacienteConfereUfNaTabelaEDataNoMovimento)
{
    MessageScript script;
    // One message for each refusal, in the order the steps below provoke them: first the UF, then
    // the date.
    script.Expect(QStringLiteral("A UF digitada é inválida."), mtInformacao)
        .Expect(QStringLiteral("A Data de Prescrição não pode ser maior que a data atual."), mtInformacao);
    QStringList depois;
    ModalDriver driver;
    // Queued before Abre, because the modal dialog holds the test until it closes and the steps
    // must run inside it.
    driver.Expect<TFInfPaciente>([&](TFInfPaciente* d) {
        DigitaCampo(d, "EdtCpfPaciente", QStringLiteral("52998224725"));
        DigitaCampo(d, "EdtCrmMedico", QStringLiteral("123456"));
        DigitaCampo(d, "EdtUF", QStringLiteral("XX"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        depois << Texto(d, "EdtUF");
        DigitaCampo(d, "EdtUF", QStringLiteral("sp"));
        // One day after the movement date of 15/03/2024, the smallest step that must be refused.
        DigitaCampo(d, "EdtDataPrescricao", QStringLiteral("16032024"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        // An emptied masked field can still show its separators, so only its digits are compared.
        depois << farmaciapopular::SoDigitosMascara(Texto(d, "EdtDataPrescricao"));
        // The movement date itself is accepted, so the limit is inclusive.
        DigitaCampo(d, "EdtDataPrescricao", QStringLiteral("15032024"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        // If F4 did not close the dialog, rejecting it ends the modal loop, and the test fails on
        // its expectations instead of hanging.
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
    TFarmaciaPopular cliente;
    EXPECT_TRUE(DialogosFechamento::InformaPaciente.Abre(cliente));
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(depois, (QStringList{QString(), QString()})) << "each refused field emptied";
    // The CPF typed as eleven digits and the date typed as eight come back with their separators,
    // and "sp" comes back in capitals.
    EXPECT_EQ(QStringList({cliente.CpfPaciente, cliente.CrmMedico, cliente.Uf, cliente.DataReceita}),
              (QStringList{QStringLiteral("529.982.247-25"), QStringLiteral("123456"), QStringLiteral("SP"),
                           QStringLiteral("15/03/2024")}));
}

// The dose is bounded by the quantity of the queue's item of that product code.
TEST_F(JanelasFarmacia, PosologiaLimitadaPeloItemDaVenda)
{
    // Two units are sold under the code later passed to Abre, which makes 2 the highest dose
    // allowed.
    v.Item(QStringLiteral("000201"), 2, 10);
    MessageScript script;
    script.Expect(QStringLiteral("O valor da posologia não pode ser maior que a quantidade solicitada."), mtAlerta);
    QString unidade;
    ModalDriver driver;
    driver.Expect<TFPosologia>([&](TFPosologia* d) {
        unidade = FindControl<QLabel>(d, QStringLiteral("LblUnidade"))->text();
        auto* dose = FindControl<TNumEdit>(d, QStringLiteral("EdtPosologia"));
        // A dose of 3 against 2 units raises the alert, and the dialog must stay open for the
        // second attempt.
        QTest::keyClicks(dose, QStringLiteral("3"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        // Selecting the text makes the 2 replace what is in the field. Appended to the 3 it would
        // read 32 and be refused again.
        dose->selectAll();
        QTest::keyClicks(dose, QStringLiteral("2"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
    EXPECT_EQ(DialogosFechamento::InformaPosologia.Abre(QStringLiteral("CX/DIA"), QStringLiteral("7896000001016"),
                                                        QStringLiteral("LOSARTANA"), QStringLiteral("000201")),
              std::optional<int>(2));
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(unidade, QStringLiteral("CX/DIA"));
}

// An item not authorised and cancelled (Sim), then one authorised whole, reviewed in the
// window the closing shows: its texts at each pause, the printer's paper and the stock.
TEST_F(JanelasFarmacia, RevisaoNaJanelaCancelaNoBancoENaImpressora)
{
    v.Produto(QStringLiteral("000001"), 10, 10);
    v.Produto(QStringLiteral("000002"), 10, 10);
    const struct {
        const char* codigo;
        double quantidade, autorizada;
    } itens[] = {{"000001", 2, 0}, {"000002", 1.5, 1.5}};
    // The item can only be cancelled on a receipt that the printer holds open.
    v.impressora().cupomAbertoNaImpressora = true;
    for (const auto& i : itens) {
        TProduto& p = v.Item(QLatin1String(i.codigo), i.quantidade, 10);
        p.SetReferencia(QStringLiteral("789") + QLatin1String(i.codigo));
        p.SetFarmaciaPopular(true);
        p.SetQtdeAutorizadaFP(float(i.autorizada));
        // The Ministry's part is nine times the patient's: for 1.5 units, 13.50 against 1.50, the
        // figures expected on the labels below.
        p.SetVlrMinisterioFP(float(i.autorizada * 9));
        p.SetVlrPacienteFP(float(i.autorizada));
        // The printer keeps its own list of items, numbered from 1, so the first queued product is
        // the item 001 whose cancellation is expected on paper.
        v.impressora().itens.append(
            {int(v.impressora().itens.size()) + 1, p.GetCodProd(), p.GetDescricao(), i.quantidade, 10.0, 0.0, false});
        v.VendeItem(v.env.fila().NumeroItens() - 1);
    }
    // Selling 2 of 10 leaves 8. Without this check, the final 10 could also mean that the stock
    // was never taken.
    ASSERT_DOUBLE_EQ(v.Estoque(QStringLiteral("000001")), 8);
    auto cliente = std::make_unique<TFarmaciaPopular>();
    cliente->NumeroAutorizacao = QStringLiteral("AUT20260001");
    cliente->NomePaciente = QStringLiteral("JOSÉ DA CONCEIÇÃO ÁVILA");
    Contexto().InstalaFarmaciaPopular(std::move(cliente));

    MessageScript script;
    script.Expect(
        QStringLiteral("O Produto ") + v.env.fila().GetItem(0)->GetDescricao()
            + QStringLiteral(" não obteve autorização para venda.\rDeseja cancelar o produto do Cupom Fiscal?"),
        mtConfirmacao, mbSimNao, mrSim);
    // What the window shows at each pause: visible beside the sale, taking no input.
    QStringList vistas;
    std::vector<bool> entradaBloqueada;
    TemporizadorPasso espera;
    // Runs inside each pause of the review, the moment when the window can be seen as the operator
    // sees it.
    espera.aoAguardar = [&] {
        entradaBloqueada.push_back(EntradaBloqueada());
        // The review creates its own window and hands out no pointer, so it is looked up by type.
        // A hidden window adds no entry, which leaves the list short and fails the comparison.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* janela = qobject_cast<TFConfProdFarmaPop*>(w);
            if (!janela || !janela->isVisible())
                continue;
            QStringList textos;
            for (const char* nome : {"LbNumAutorizacao", "LbNomePaciente", "LbCodBarras", "LbQtdeSolicitada",
                                     "LbQtdeAutorizada", "LbParcelaPaciente", "LbParcelaMS"})
                textos << FindControl<QLabel>(janela, QLatin1String(nome))->text();
            vistas << QStringLiteral("%1 %2 %3|")
                              .arg(janela->isEnabled() ? "habilitada" : "desabilitada",
                                   janela->isModal() ? "modal" : "solta", janela->windowTitle())
                          + textos.join(u'|');
        }
    };
    TFConfProdFarmaPop::ConfereAutorizacao(espera);

    const QString cabeca =
        QStringLiteral("desabilitada solta Confirmação de Pré-Venda|AUT20260001|JOSÉ DA CONCEIÇÃO ÁVILA|");
    // The first view comes before any item, with five empty labels joined by four bars, and each
    // item is then seen at two pauses. The quantity 1.5 shows as 02, while the money keeps its
    // cents.
    EXPECT_EQ(vistas,
              (QStringList{cabeca + QStringLiteral("||||"), cabeca + QStringLiteral("789000001|02|00|0,00|0,00"),
                           cabeca + QStringLiteral("789000001|02|00|0,00|0,00"),
                           cabeca + QStringLiteral("789000002|02|02|1,50|13,50"),
                           cabeca + QStringLiteral("789000002|02|02|1,50|13,50")}))
        << vistas.join(u'\n').toStdString();
    EXPECT_EQ(espera.pausas, (std::vector<int>{500, 1500, 500, 1500, 1500}));
    EXPECT_EQ(entradaBloqueada, std::vector<bool>(5, true)) << "no key reaches the screens below while it pauses";
    // The input block must end with the review, or the sale screens would stay deaf to the
    // keyboard.
    EXPECT_FALSE(EntradaBloqueada());
    // A single line on paper also proves that the item authorised whole was left alone.
    EXPECT_EQ(v.impressora().papel, QStringList{QStringLiteral("CANCELA ITEM 001")});
    EXPECT_TRUE(v.env.fila().GetItem(0)->GetCancelado());
    EXPECT_DOUBLE_EQ(v.Estoque(QStringLiteral("000001")), 10) << "the cancellation gave the stock back";
    Contexto().InstalaFarmaciaPopular(nullptr);
}

} // namespace
