// The closing screen's layout, amounts, keys and acceptance rules, driven by keys.
#include "PdvEncFixture.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/registros/classEncerramento.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// The keys handed to the fixture for the layout cases. PREDATADO, RECEBIMENTO and FARMACIAPOPULAR
// get no strip of their own in the expected layouts, while a ChequeTroco strip appears although no
// key carries that name.
const QStringList kDozeChaves = {"DINHEIRO", "CHEQUE",  "CARTAO",     "CONVENIO",    "RECEBER",         "PREDATADO",
                                 "TICKET",   "CREDITO", "FINANCEIRA", "RECEBIMENTO", "FARMACIAPOPULAR", "CARTAFRETE"};

// The means whose strips show, in slot order, with the strips' positions.
QStringList Faixas(QWidget* tela)
{
    // Each button is paired with its background frame by the shared name ending: mid(5) drops
    // "Panel", so PanelCheque leads to ShapeFundoCheque. Visibility is asked relative to the
    // screen, so the answer does not depend on whether the screen itself is shown.
    QList<QFrame*> fundos;
    for (QPushButton* p : tela->findChildren<QPushButton*>())
        if (p->objectName().startsWith(QLatin1String("Panel")) && p->isVisibleTo(tela))
            fundos.append(FindControl<QFrame>(tela, QStringLiteral("ShapeFundo") + p->objectName().mid(5)));
    // findChildren follows the object tree, not the layout, so the frames are sorted by row and
    // then by column to obtain the slot order.
    std::sort(fundos.begin(), fundos.end(),
              [](QFrame* a, QFrame* b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
    QStringList faixas;
    // mid(10) drops "ShapeFundo", and y is written before x, so the cheque frame at x 337, y 130
    // becomes "Cheque@130,337".
    for (QFrame* f : fundos)
        faixas << QStringLiteral("%1@%2,%3").arg(f->objectName().mid(10)).arg(f->y()).arg(f->x());
    return faixas;
}

// One row of the layout table; esperado is written in the text form that Faixas produces.
struct CasoLayout {
    const char* nome;
    bool rapido;
    QStringList esperado;
};

TEST(PdvEncLayout, DozeChavesPostoERapido)
{
    // Slots run left to right at x 3 and 337, in rows 45 pixels apart. Quick closing shows no
    // Cartao strip and leaves no gap for it: Financeira moves from 265,3 to 220,337 and the strips
    // after it also move up one slot, which leaves ChequeTroco alone on the last row.
    const CasoLayout casos[] = {
        {"normal",
         false,
         {"Dinheiro@130,3", "Cheque@130,337", "Receber@175,3", "Convenio@175,337", "Ticket@220,3", "Cartao@220,337",
          "Financeira@265,3", "Credito@265,337", "CartaFrete@310,3", "ChequeTroco@310,337"}},
        {"rapido",
         true,
         {"Dinheiro@130,3", "Cheque@130,337", "Receber@175,3", "Convenio@175,337", "Ticket@220,3", "Financeira@220,337",
          "Credito@265,3", "CartaFrete@265,337", "ChequeTroco@310,3"}},
    };
    for (const CasoLayout& caso : casos) {
        SCOPED_TRACE(caso.nome);
        FixtureEncerramento f(kDozeChaves);
        // The parameters have to be in place before Abre, because the strips are compared as soon
        // as the lambda receives the screen.
        f.ambiente->params().ParamEcf.UsaPosto = QStringLiteral("S");
        f.ambiente->params().ParamEcf.EncerramentoRapido = caso.rapido ? QStringLiteral("S") : QStringLiteral("N");
        f.Abre([&](TFPdvEnc* tela) {
            EXPECT_EQ(Faixas(tela), caso.esperado);
            auto* cheque = FindControl<TNumEdit>(tela, QStringLiteral("EdtCheque"));
            EXPECT_EQ(cheque->isEnabled(), caso.rapido) << "quick closing types the amounts";
            EXPECT_EQ(FindControl<QLabel>(tela, QStringLiteral("LbTotalCheque"))->palette().color(QPalette::WindowText),
                      caso.rapido ? QColor(Qt::black) : QColor(128, 128, 128));
            // Cash is the counterpart of the cheque check above: its field accepts typing in both
            // modes.
            EXPECT_TRUE(FindControl<TNumEdit>(tela, QStringLiteral("EdtDinheiro"))->isEnabled());
            EXPECT_EQ(FindControl<QPushButton>(tela, QStringLiteral("PanelCheque"))->isEnabled(), caso.rapido)
                << "without a cheque dialog the panel only serves quick closing";
            // The caption is compared whole, including the 15 leading spaces, so a change of
            // padding fails here too.
            EXPECT_EQ(FindControl<QPushButton>(tela, QStringLiteral("PanelCheque"))->text(),
                      QString(15, QLatin1Char(' ')) + QStringLiteral("F4 - Cheque"));
        });
    }
}

TEST(PdvEncLayout, SemFormaDaImpressoraNaoHaPainel)
{
    // Two keys fill only the first two slots. The ChequeTroco strip does not follow from the
    // CHEQUE key alone; the layout cases that show it also set UsaPosto to S.
    FixtureEncerramento f({"DINHEIRO", "CHEQUE"});
    f.Abre([](TFPdvEnc* tela) {
        EXPECT_EQ(Faixas(tela), (QStringList{"Dinheiro@130,3", "Cheque@130,337"}));
        Tecla(tela, Qt::Key_F8); // no card panel: nothing happens
    });
}

TEST(PdvEncValores, DinheiroTrocoERotulos)
{
    FixtureEncerramento f;
    f.Abre([](TFPdvEnc* tela) {
        // The fixture's sale is worth 100,00, the figure that the amounts in the other tests are
        // built on.
        EXPECT_EQ(Rotulo(tela, "LbTotalPagar"), QStringLiteral("100,00"));
        EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("100,00"));
        // Paying 150 for 100 must not leave a negative remainder: the remaining amount stops at
        // 0,00 and the excess of 50,00 shows as change.
        Digita(tela, "EdtDinheiro", QStringLiteral("150"));
        EXPECT_EQ(Rotulo(tela, "LbTotalDinheiro"), QStringLiteral("150,00"));
        EXPECT_EQ(Rotulo(tela, "LbTotalPago"), QStringLiteral("150,00"));
        EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("0,00"));
        EXPECT_EQ(Rotulo(tela, "LbTroco"), QStringLiteral("50,00"));
        EXPECT_TRUE(tela->ValidaRegras());
    });
}

TEST(PdvEncValores, NegativoRecusadoAoSair)
{
    FixtureEncerramento f;
    f.Abre([](TFPdvEnc* tela) {
        MessageScript script;
        // The message is scripted before the amount is typed, since the screen raises it while it
        // is still processing the keys.
        script.Expect(QStringLiteral("Valor não pode ser inferior a zero."), mtErro);
        Digita(tela, "EdtDinheiro", QStringLiteral("-5"));
        Tecla(tela, Qt::Key_Return);
        script.VerifyAndClear();
        // A refused amount goes back to zero and the focus stays on the field, so the operator can
        // type it again at once.
        EXPECT_EQ(FindControl<TNumEdit>(tela, QStringLiteral("EdtDinheiro"))->Value(), 0.0);
        EXPECT_EQ(tela->focusWidget()->objectName(), QStringLiteral("EdtDinheiro"));
    });
}

TEST(PdvEncValores, EnterNoDinheiroVazioPagaORestanteSoNoPosto)
{
    // Both runs take the same steps and differ only in UsaPosto, so the different totals can only
    // come from that parameter.
    for (const bool posto : {true, false}) {
        SCOPED_TRACE(posto ? "posto" : "loja");
        FixtureEncerramento f;
        f.ambiente->params().ParamEcf.UsaPosto = posto ? QStringLiteral("S") : QStringLiteral("N");
        f.Abre([&](TFPdvEnc* tela) {
            // Return acts on the focused field, so the focus is set by hand and the amount left
            // untouched. With UsaPosto at S the whole remainder of 100,00 is taken as cash; with N
            // the cash stays at 0,00.
            FindControl<TNumEdit>(tela, QStringLiteral("EdtDinheiro"))->setFocus();
            Tecla(tela, Qt::Key_Return);
            EXPECT_EQ(Rotulo(tela, "LbTotalDinheiro"), posto ? QStringLiteral("100,00") : QStringLiteral("0,00"));
        });
    }
}

TEST(PdvEncValores, EncerramentoRapidoDigitaPeloPainel)
{
    FixtureEncerramento f;
    f.ambiente->params().ParamEcf.EncerramentoRapido = QStringLiteral("S");
    f.Abre([](TFPdvEnc* tela) {
        Tecla(tela, Qt::Key_F9); // the finance panel only focuses its amount
        EXPECT_EQ(tela->focusWidget()->objectName(), QStringLiteral("EdtFinanceira"));
        Digita(tela, "EdtFinanceira", QStringLiteral("60"));
        Tecla(tela, Qt::Key_F7);
        Digita(tela, "EdtTicket", QStringLiteral("40"));
        // The amounts of different means add up: 60 of Financeira and 40 of Ticket cover the total
        // of 100, and nothing remains due.
        EXPECT_EQ(Rotulo(tela, "LbTotalPago"), QStringLiteral("100,00"));
        EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("0,00"));
    });
}

// One row of the acceptance table. An empty mensagem both expects ValidaRegras to accept and
// leaves the message script empty.
struct CasoRegra {
    const char* nome;
    const char* dinheiro;
    const char* ticket;
    // Held in cents with a sign: -1000 stands for a discount of 10,00 and 10000 for a surcharge of
    // 100,00.
    qint64 descAcre;      // through F10 (below 0) or F11
    const char* mensagem; // empty: accepted
    // Cents the printer's payment field holds (0: the driver's own): a payment above it is
    // refused before the printer is asked, which would refuse it with the coupon half closed.
    qint64 maiorPagamento = 0;
};

TEST(PdvEncRegras, AceitacaoPelaTela)
{
    const CasoRegra casos[] = {
        {"pago", "100", "0", 0, ""},
        {"falta", "99,99", "0", 0, "O valor pago não pode ser inferior ao valor total\rda venda!"},
        {"troco do ticket", "0", "150", 0, ""},
        {"desconto igual ao total", "0", "0", -10000, "O Desconto tem que ser inferior ao valor total da venda!"},
        {"acrescimo igual ao total", "200", "0", 10000, "O Acréscimo tem que ser inferior ao valor total da venda!"},
        {"desconto final da troco", "100", "0", -1000, ""},
        {"acima do campo da impressora", "10000000000", "0", 0,
         "O valor em Dinheiro (10.000.000.000,00) é maior do que a impressora fiscal aceita em um pagamento "
         "(9.999.999.999,99).\rInforme um valor menor.",
         999999999999},
        {"no limite do campo da impressora", "9999999999,99", "0", 0, "", 999999999999},
    };
    for (const CasoRegra& caso : casos) {
        SCOPED_TRACE(caso.nome);
        FixtureEncerramento f;
        if (caso.maiorPagamento)
            ImpressoraFiscal()->MaiorPagamento = caso.maiorPagamento;
        const qint64 ajuste = caso.descAcre;
        TRegistroDialogo desc(DialogosFechamento::InformaDescontoAcrescimo,
                              [&](const QString&, double, double) { return (ajuste < 0 ? -ajuste : ajuste) / 100.0; });
        f.Abre([&](TFPdvEnc* tela) {
            // The adjustment comes before the payments, so the amount due is already settled when
            // they are entered.
            if (ajuste != 0)
                Tecla(tela, ajuste < 0 ? Qt::Key_F10 : Qt::Key_F11);
            Digita(tela, "EdtDinheiro", QLatin1String(caso.dinheiro));
            FindControl<TNumEdit>(tela, QStringLiteral("EdtTicket"))
                ->SetValue(QString::fromLatin1(caso.ticket).toDouble());
            // The script starts only after the amounts are entered, so the expected message has to
            // come from ValidaRegras.
            MessageScript script;
            if (*caso.mensagem)
                script.Expect(QString::fromUtf8(caso.mensagem), mtAlerta);
            EXPECT_EQ(tela->ValidaRegras(), !*caso.mensagem);
            script.VerifyAndClear();
        });
    }
}

TEST(PdvEncDescAcre, F10EF11NoValorFinal)
{
    FixtureEncerramento f;
    // Keeps the arguments of each dialog call, to be compared after the screen has closed. The
    // answer is captured by reference, which lets the test change it between two keys.
    QList<std::tuple<QString, double, double>> chamadas;
    double resposta = 10;
    TRegistroDialogo desc(DialogosFechamento::InformaDescontoAcrescimo,
                          [&](const QString& tipo, double base, double atual) {
                              chamadas.append({tipo, base, atual});
                              return resposta;
                          });
    f.Abre([&](TFPdvEnc* tela) {
        Tecla(tela, Qt::Key_F10);
        EXPECT_EQ(Rotulo(tela, "LbDescAcreFin"), QStringLiteral("10,00"));
        EXPECT_EQ(Rotulo(tela, "LbDescAcresDescricao"), QStringLiteral("Desconto Final"));
        EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("90,00"));
        // After the dialog the focus is back on the cash field, ready for the payment.
        EXPECT_EQ(tela->focusWidget()->objectName(), QStringLiteral("EdtDinheiro"));
        resposta = 5;
        Tecla(tela, Qt::Key_F10);
        EXPECT_EQ(Rotulo(tela, "LbDescAcreFin"), QStringLiteral("15,00")) << "discounts accumulate";
        resposta = 20;
        // A surcharge of 20 is set against the 15 already discounted: the net is 5,00 upwards, so
        // the description changes to surcharge.
        Tecla(tela, Qt::Key_F11);
        EXPECT_EQ(Rotulo(tela, "LbDescAcresDescricao"), QStringLiteral("Acréscimo Final"));
        EXPECT_EQ(Rotulo(tela, "LbDescAcreFin"), QStringLiteral("5,00"));
    });
    // An ASSERT, because the lines below index the list and would read past its end if a call were
    // missing.
    ASSERT_EQ(chamadas.size(), 3);
    EXPECT_EQ(chamadas[0], std::make_tuple(QStringLiteral("D"), 100.0, 0.0));
    // The base already carries the earlier discount, 100 - 10 = 90, and the amount given so far is
    // passed as a negative number. The third call gets 100 - 15 = 85 and a current value of 0, as
    // a discount does not count as a surcharge.
    EXPECT_EQ(chamadas[1], std::make_tuple(QStringLiteral("D"), 90.0, -10.0)) << "the discount given counts";
    EXPECT_EQ(chamadas[2], std::make_tuple(QStringLiteral("A"), 85.0, 0.0));
}

TEST(PdvEncDescAcre, FormaDePagamentoEscolhidaBloqueia)
{
    FixtureEncerramento f;
    auto forma = std::make_unique<TFormaPagto>();
    forma->SetDescricao(QStringLiteral("30 DIAS"));
    // The form belongs to the closing from here on, and it is set before the screen opens.
    f.enc().SetFormaPagto(std::move(forma));
    int aberturas = 0;
    TRegistroDialogo desc(DialogosFechamento::InformaDescontoAcrescimo, [&](const QString&, double, double) {
        ++aberturas;
        return 1.0;
    });
    const QString texto =
        QStringLiteral("A Forma de Pagamento 30 DIAS foi informada.\rO desconto ou acréscimo não poderá ser alterado.");
    f.Abre([&](TFPdvEnc* tela) {
        MessageScript script;
        // The same text is expected twice, once for F10 and once for F11.
        script.Expect(texto, mtInformacao).Expect(texto, mtInformacao);
        Tecla(tela, Qt::Key_F10);
        Tecla(tela, Qt::Key_F11);
        script.VerifyAndClear();
        EXPECT_EQ(Rotulo(tela, "LbValorRestante"), QStringLiteral("100,00"));
    });
    // The refusal comes before the dialog: the message appears, but the dialog is not opened for
    // either key.
    EXPECT_EQ(aberturas, 0);
}

TEST(PdvEncDescAcre, DescontoFinalDesligadoEscondeOsBotoes)
{
    FixtureEncerramento f;
    f.ambiente->params().ParamEcf.DescontoFinal = QStringLiteral("N");
    int aberturas = 0;
    TRegistroDialogo desc(DialogosFechamento::InformaDescontoAcrescimo, [&](const QString&, double, double) {
        ++aberturas;
        return 1.0;
    });
    f.Abre([&](TFPdvEnc* tela) {
        EXPECT_FALSE(FindControl<QPushButton>(tela, QStringLiteral("BtDesc"))->isVisible());
        // Both keys are sent although the discount button is hidden, because a key handler could
        // still react without its button; the counter shows that neither opened the dialog.
        Tecla(tela, Qt::Key_F10);
        Tecla(tela, Qt::Key_F11);
    });
    EXPECT_EQ(aberturas, 0);
}

} // namespace
