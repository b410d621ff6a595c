// The closing screen over an imported quote or order, and over a DAV paid by card: the
// discount the record fixes, the payments the printer cannot register dropped, the term as
// cash, the customer locked, the order's credit kept once, and the card dialog opened by
// itself with the DAV's network.
#include "PdvEncFixture.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/config/classParamEcf.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCondPag.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classReceber.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Sets up an imported quote or order in the closing record, opens the screen through the fixture's
// Abre and reads labels, panels and fake-bank counters inside the callback, while the screen still
// exists. The record, the parameters and the dialog fakes have to be in place before Abre, because
// most of what is checked happens during the opening itself. The sale is worth 100,00, and the
// expected amounts follow from that. The table-driven tests build a fixture of their own for each
// case, so that one case leaves nothing in the record for the next.
#define T QStringLiteral

class PdvEncImportado : public ::testing::Test {
protected:
    PdvEncImportado()
    {
        // The lookup key is "123" but the customer found carries "00000123". A test that reads the
        // padded code therefore knows that the screen looked the customer up and did not merely
        // keep the code written in the quote or order.
        f.banco().clientes.insert(T("123"), [](TCliente& c) {
            c.SetCodCliente(T("00000123"));
            c.SetNome(T("MARIA"));
        });
    }
    TOrcamento& Orcamento()
    {
        TOrcamento& o = *f.enc().GetOrcamento();
        o.SetCodigo(T("00000077"));
        o.SetCodCliente(T("123"));
        o.SetPagamentosCarregados(true);
        return o;
    }
    TPedido& Pedido()
    {
        TPedido& p = *f.enc().GetPedido();
        p.SetCodigo(T("00000055"));
        p.SetCodCliente(T("123"));
        return p;
    }
    // CHEQUE is left out of the printer's means of payment on purpose: the first test relies on
    // that to have an imported cheque refused.
    FixtureEncerramento f{{"DINHEIRO", "CARTAO", "RECEBER", "CREDITO"}};
};

TEST_F(PdvEncImportado, OrcamentoComDescontoPrazosEPagamentoSemFormaNoEcf)
{
    TOrcamento& o = Orcamento();
    // The label can be worked out by hand: 10% off 100,00 leaves 90,00, and the terms' 2% and 3%
    // are added together, not compounded, giving 90,00 × 1,05 = 94,50. The difference from 100,00
    // is -5,50, which the label shows without its sign.
    o.SetPercDesconto(10);
    o.SetCodPrazo(T("P2"));
    o.SetCodPrazo2(T("P3"));
    f.banco().condicoes = {{T("P2"), 2.0}, {T("P3"), 3.0}};
    // The cheque amount comes with the record, but the fixture's printer has no CHEQUE. The
    // opening must announce that and take the 20,00 out, which is why the label later shows 0,00.
    f.enc().SetVlrCheque(20);
    TParamsEcf& p = f.ambiente->params();
    p.ParaFat.ClienteAtrasoNF = T("0");
    p.ParaFat.ChecaLimiteCliente = T("N");
    p.ParamEcf.AlterarPrazo = T("N");
    // The script has to exist before Abre, since the message comes up while the screen is opening.
    MessageScript mensagens;
    mensagens.Expect(T("No fechamento do pedido foi utilizado a forma de pagamento Cheque\rPorém a mesma não está "
                       "configurada no ECF!"),
                     mtInformacao);
    f.Abre([&](TFPdvEnc* tela) {
        // (100 - 10) × 1,05 - 100
        EXPECT_EQ(Rotulo(tela, "LbDescAcreFin"), T("5,50"));
        EXPECT_EQ(f.enc().GetCliente()->GetCodCliente(), T("00000123"));
        EXPECT_FALSE(FindControl<QLineEdit>(tela, T("CodCliente"))->isEnabled());
        EXPECT_EQ(Rotulo(tela, "LbTotalCheque"), T("0,00"));
        // The term becomes the receivable; with AlterarPrazo "N" only cash stays usable.
        EXPECT_EQ(Rotulo(tela, "LbTotalReceber"), T("94,50"));
        // The quote has two terms, and the receivable carries the code of the first one, although
        // the surcharges of both are in its amount.
        EXPECT_EQ(f.enc().GetReceber()->GetCondPag()->GetCodigo(), T("P2"));
        EXPECT_TRUE(FindControl<QPushButton>(tela, T("PanelDinheiro"))->isEnabled());
        for (const char* painel : {"PanelCartao", "PanelReceber", "PanelCredito"})
            EXPECT_FALSE(FindControl<QPushButton>(tela, QLatin1String(painel))->isEnabled()) << painel;
    });
}

TEST_F(PdvEncImportado, CadaTelaNovaCarregaOsPagamentosDoOrcamento)
{
    // Orcamento() already marks the payments as loaded, yet the first opening must still load
    // them. The counter goes 0, 1, 2, so the mark left in the record does not spare a new screen
    // the load.
    Orcamento();
    f.Abre([](TFPdvEnc*) {});
    EXPECT_EQ(f.banco().cargasOrcamento, 1);
    f.Abre([](TFPdvEnc*) {});
    EXPECT_EQ(f.banco().cargasOrcamento, 2) << "the second screen of the same sale loads them again";
}

TEST_F(PdvEncImportado, PrazoAVistaVaiParaODinheiroESoDinheiroFicaUsavel)
{
    // Quote and order write the cash term with different lengths, "000" and "00". Neither code is
    // entered in the fake bank's terms, so the screen has to recognise them by themselves.
    const struct {
        const char* nome;
        bool orcamento;
        QString prazo;
    } casos[] = {{"orçamento 000", true, T("000")}, {"pedido 00", false, T("00")}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The class's own f is not used here. Each case needs a fresh sale, and with it the
        // customer and the AlterarPrazo setting again.
        FixtureEncerramento fx{{"DINHEIRO", "CARTAO", "RECEBER", "CREDITO"}};
        fx.banco().clientes.insert(T("123"), [](TCliente& cl) { cl.SetCodCliente(T("00000123")); });
        fx.ambiente->params().ParamEcf.AlterarPrazo = T("N");
        // Both branches of the conditional need one common type, hence the cast of the quote to
        // TDAV; the order then converts to the same base. Only the code is set through the base,
        // the customer and the term through the concrete record.
        TDAV& dav = c.orcamento ? static_cast<TDAV&>(*fx.enc().GetOrcamento()) : *fx.enc().GetPedido();
        dav.SetCodigo(T("00000001"));
        if (c.orcamento) {
            fx.enc().GetOrcamento()->SetCodCliente(T("123"));
            fx.enc().GetOrcamento()->SetCodPrazo(c.prazo);
            fx.enc().SetVlrReceber(30); // loaded by the back office; the term makes it cash
        } else {
            fx.enc().GetPedido()->SetCodCliente(T("123"));
            fx.enc().GetPedido()->SetCodPrazo(c.prazo);
        }
        fx.Abre([&](TFPdvEnc* tela) {
            // The whole 100,00 moves to cash. In the quote's case the 30,00 loaded as receivable
            // is absorbed, not added: the result is neither 130,00 in cash nor 30,00 still to
            // receive.
            EXPECT_EQ(Rotulo(tela, "LbTotalDinheiro"), T("100,00"));
            EXPECT_EQ(Rotulo(tela, "LbTotalReceber"), T("0,00"));
            EXPECT_TRUE(FindControl<QPushButton>(tela, T("PanelDinheiro"))->isEnabled());
            for (const char* painel : {"PanelCartao", "PanelReceber", "PanelCredito"})
                EXPECT_FALSE(FindControl<QPushButton>(tela, QLatin1String(painel))->isEnabled()) << painel;
        });
    }
}

TEST_F(PdvEncImportado, PedidoComFreteAcrescimoECreditoSomadoUmaVez)
{
    TPedido& p = Pedido();
    p.SetFrete(5); // Frete 3,00 + VlrAcrescimo 2,00
    p.SetCreditoTroca(4);
    p.SetDescontoCredito(6);
    // Both spellings of the customer's code are listed, so the credit is found whether the lookup
    // uses the order's code or the one of the customer loaded.
    f.banco().comCredito = {T("123"), T("00000123")};
    // Dialog answers are in cents: 1000 adds 10,00 to the credit.
    TRegistroDialogo creditos(DialogosFechamento::InformaCreditos,
                              [](const QString&, const QString&, qint64, qint64) { return qint64(1000); });
    f.Abre([&](TFPdvEnc* tela) {
        EXPECT_EQ(Rotulo(tela, "LbDescAcreFin"), T("5,00"));
        EXPECT_EQ(Rotulo(tela, "LbTotalCredito"), T("10,00"));
        // Each WindowActivate repeats what happens when a nested dialog closes. The order's
        // credit, 4,00 + 6,00 = 10,00, must not be added again by these three.
        for (int i = 0; i < 3; ++i) {
            QEvent ativa(QEvent::WindowActivate);
            QApplication::sendEvent(tela, &ativa);
        }
        EXPECT_EQ(Rotulo(tela, "LbTotalCredito"), T("10,00"));
        Tecla(tela, Qt::Key_C, Qt::AltModifier);
        // The dialog's 10,00 comes on top of the order's 10,00, so the imported credit is kept
        // when the operator adds more.
        EXPECT_EQ(Rotulo(tela, "LbTotalCredito"), T("20,00"));
    });
}

TEST_F(PdvEncImportado, DavPagoPorCartaoAbreOCartaoComARede)
{
    const struct {
        const char* nome;
        QList<double> cartoes;
        bool multiplos;
        QString rede;
    } casos[] = {{"um cartão do total", {100}, false, T("0007")}, {"dois cartões", {60, 40}, true, QString()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        FixtureEncerramento fx{{"DINHEIRO", "CARTAO", "RECEBER", "CREDITO"}};
        // With no TEF type set the screen answers card payments with an alert and the dialog never
        // opens, so the case would wait in vain.
        fx.ambiente->params().Tef.TIPOTEF = 1;
        fx.banco().clientes.insert(T("123"), [](TCliente& cl) { cl.SetCodCliente(T("00000123")); });
        fx.banco().condicoes = {{T("030"), 0.0}};
        TOrcamento& o = *fx.enc().GetOrcamento();
        o.SetCodigo(T("00000001"));
        o.SetCodCliente(T("123"));
        o.SetCodPrazo(T("030"));
        o.SetPagamentosCarregados(true);
        fx.enc().SetCodCartaoImportado(T("0007"));
        auto cartoes = std::make_unique<TColCartoes>();
        // The arguments are the value, the surcharge included in it and whether the card is
        // already approved. These are still to be approved, which is why the dialog has to open.
        for (double v : c.cartoes)
            cartoes->Add(Cartao(v, 0, false));
        fx.enc().SetCartoesImportados(std::move(cartoes));
        MessageScript mensagens;
        if (c.multiplos)
            mensagens.Expect(T("Atenção.\rPedido faturado com múltiplos cartões TEF!"), mtInformacao);
        QStringList redes;
        TRegistroDialogo cartao(DialogosFechamento::InformaCartoes,
                                [&](PaymentContext&, const QString&, const QString& rede, qint64) { redes << rede; });
        fx.Abre([&](TFPdvEnc* tela) {
            QTimer* timer = tela->TimerCartoes();
            EXPECT_TRUE(timer->isActive());
            EXPECT_EQ(timer->interval(), 1000);
            EXPECT_EQ(Rotulo(tela, "LbTotalReceber"), T("0,00")) << "paid by the DAV's cards: no receivable";
            // Restarting the timer with no delay saves the real second of waiting. The interval
            // has been checked above, before this call changes it.
            timer->start(0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !redes.isEmpty(); }, 20000));
            // The timer must stop once it has fired, or it would open the card dialog over and
            // over.
            EXPECT_FALSE(timer->isActive());
        });
        // Exactly one entry means one opening. For a single card the network is handed over; for
        // several the entry is there but empty, because one network cannot stand for them all.
        EXPECT_EQ(redes, QStringList{c.rede});
    }
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
