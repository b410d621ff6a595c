// The waiting room as the operator uses it, on a real till database with the pump
// controller writing through its own attachment from a thread of its own.
#include "fuel/forms/PdvFiscPosto.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/AbastecimentosSelecionados.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classAbastecimento.h"
#include "core/registros/classProduto.h"
#include "core/tela/TeclasFuncao.h"
#include "data/sql/PostoTeste.h"
#include "fuel/BotoesBicos.h"
#include "fuel/SalaEspera.h"
#include "harness/Espera.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/TelaTeclasVazia.h"

#include <QtGui/QMovie>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>
#include <thread>

namespace {

using sql::teste::PostoTeste;

// A peer on its own thread, as the real controller is a process of its own.
void NoControlador(const std::function<void()>& acao)
{
    // Joining at once makes the call synchronous: the action has finished when NoControlador
    // returns, so it may capture the test's locals by reference.
    std::thread peer(acao);
    peer.join();
}

int Glifo(QWidget* sala, const char* botao)
{
    // The picture is read from the button's "glifo" property as a BotoesBicos number. A property
    // that was never set would read as 0.
    return FindControl<QToolButton>(sala, QLatin1String(botao))->property("glifo").toInt();
}

bool MolduraVerde(QWidget* sala, const char* moldura)
{
    // The frame's colour exists only as text in the label's style sheet, so a change in how that
    // colour is written there would break this check.
    return FindControl<QLabel>(sala, QLatin1String(moldura))->styleSheet().contains(QLatin1String("#008000"));
}

// A station with the pump controller switched on and its status display enabled. The members'
// order matters: teclas holds on to tela, so tela has to be built before it and destroyed after
// it.
class SalaEsperaPosto : public ::testing::Test {
protected:
    SalaEsperaPosto()
    {
        TParamsEcf& p = t.v.params();
        p.ParamEcf.UsaPosto = QStringLiteral("S");
        p.ParaPosto.UsaConcentrador = true;
        p.ParaPosto.VisualizaStatusBomba = true;
        p.Posto.TEMPOATUALIZASTATUS = 7;
    }
    ~SalaEsperaPosto() override { ExpectNoTopLevelWindow(); }

    PostoTeste t;
    TelaTeclasVazia tela;
    TTeclasFuncao teclas{tela};
    MessageScript mensagens;
};

// Follows changes written by the controller until they show on the nozzle buttons, then selects
// and clears the waiting fuellings from the keyboard.
TEST_F(SalaEsperaPosto, StatusEAbastecimentosChegamAosBotoes)
{
    TSalaEspera sala(teclas);
    sala.Carrega();
    TFPdvFiscPosto janela(sala);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    EXPECT_EQ(FindControl<QToolButton>(&janela, QStringLiteral("btnBico0101"))->text().left(7), "BICO 01");
    FindControl<QWidget>(&janela, QStringLiteral("panel001"));
    FindControl<QWidget>(&janela, QStringLiteral("pnlBico0103"));
    // The fixture sets TEMPOATUALIZASTATUS to 7, yet the timer is expected to tick every 500 ms:
    // the parameter is not the timer's own interval.
    EXPECT_EQ(janela.findChild<QTimer*>(QStringLiteral("TmrAtualizaStatus"))->interval(), 500);
    EXPECT_TRUE(FindControl<QWidget>(&janela, QStringLiteral("PnlLegenda"))->isVisible());
    EXPECT_EQ(FindControl<QLabel>(&janela, QStringLiteral("Animate1"))->movie()->state(), QMovie::Running);
    EXPECT_FALSE(FindControl<QPushButton>(&janela, QStringLiteral("BtnLancaAbastecimento"))->isEnabled())
        << "the controller records the fuellings";
    EXPECT_EQ(Glifo(&janela, "btnBico0101"), BotoesBicos::glLivre) << "the fixture's nozzles start free";
    EXPECT_FALSE(MolduraVerde(&janela, "lblBico0103"));

    NoControlador([&] { t.controlador.DefineStatus(QStringLiteral("01/01"), QStringLiteral("A")); });
    // qWaitFor keeps the event loop running, which lets the window's timer fire and pick up the
    // new status. A plain sleep would block it.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Glifo(&janela, "btnBico0101") == BotoesBicos::glAbastecendo; }, kLimiteEsperaMs));
    // The last number is the nozzle's totaliser after the fuelling: 1012.5 after 12.5 litres.
    NoControlador([&] { t.Abastece(QStringLiteral("01/03"), 12.5, QStringLiteral("09:00:00"), 1012.5); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return MolduraVerde(&janela, "lblBico0103"); }, kLimiteEsperaMs));
    // Only the nozzle that has a waiting fuelling gets the green frame.
    EXPECT_FALSE(MolduraVerde(&janela, "lblBico0101"));

    NoControlador([&] { t.Abastece(QStringLiteral("01/01"), 3, QStringLiteral("09:05:00"), 1003); });
    // Reloads at once instead of waiting for a tick, so that Ctrl+T finds both fuellings.
    sala.RecarregaPendentes(); // as after the dialogs that change fuellings
    QTest::keyClick(&janela, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 2);
    QTest::keyClick(&janela, Qt::Key_L, Qt::ControlModifier);
    // Ctrl+L undoes the selection made with Ctrl+T. The selection is counted through a free
    // function, not through the window, so closing the window is no proof that it was emptied.
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 0);
    janela.close();
}

// Six buttons share a row at any screen width (a short row keeps their width), and a name
// is broken between its words for the width its button has.
TEST_F(SalaEsperaPosto, BotoesOcupamALinhaEQuebramNomesEntrePalavras)
{
    const QString nome = QStringLiteral("ÓLEO DIESEL S10 ADITIVADO");
    // A third nozzle still leaves the row short of six, so the panels must keep a sixth of the
    // width instead of stretching to fill it.
    t.posto.Bico(QStringLiteral("01/02"), QStringLiteral("01"), {{QStringLiteral("DESCRICAO"), nome}});
    TSalaEspera sala(teclas);
    sala.Carrega();
    for (const int largura : {1024, 1366}) {
        SCOPED_TRACE(largura);
        // A new window for each width, over the same loaded room.
        TFPdvFiscPosto janela(sala);
        janela.resize(largura, 768);
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        const QWidget* linha = FindControl<QWidget>(&janela, QStringLiteral("panel001"));
        for (const char* painel : {"pnlBico0101", "pnlBico0102", "pnlBico0103"}) {
            const int w = FindControl<QWidget>(&janela, QLatin1String(painel))->width();
            EXPECT_GE(w, BotoesBicos::kLarguraBotao) << painel;
            // The tolerance covers rounding to whole pixels: a row 1024 wide gives 170.67 for each
            // of six panels, so 170 and 171 both pass.
            EXPECT_NEAR(w, linha->width() / double(BotoesBicos::kBicosPorLinha), 1.0) << painel;
        }
        const QStringList legenda =
            FindControl<QToolButton>(&janela, QStringLiteral("btnBico0102"))->text().split(u'\n');
        // One line for the nozzle's number and two for the name. Joining the name's lines with a
        // space restores it only if the break fell between words; "ADITI" and "VADO" would come
        // back as two words and fail.
        ASSERT_EQ(legenda.size(), 3);
        EXPECT_EQ(legenda.mid(1).join(u' ').simplified(), nome)
            << "every word whole: " << legenda.join(u'|').toStdString();
        janela.close();
    }
}

TEST_F(SalaEsperaPosto, F1DevolveOsItensEEsvaziaASelecao)
{
    t.Abastece(QStringLiteral("01/01"), 20, QStringLiteral("08:00:00"), 1020);
    t.Abastece(QStringLiteral("01/03"), 10, QStringLiteral("08:30:00"), 510);
    ModalDriver driver;
    // Ctrl+T selects both fuellings and F1 takes them to the sale, which closes the room and lets
    // MostraSalaEspera return.
    driver.Expect<TFPdvFiscPosto>([](TFPdvFiscPosto* sala) {
        QTest::keyClick(sala, Qt::Key_T, Qt::ControlModifier);
        QTest::keyClick(sala, Qt::Key_F1);
    });
    // Each flag starts at the opposite of its expected value, so one that MostraSalaEspera never
    // set would be noticed.
    bool vende = false, finaliza = true, contrato = true;
    const auto itens = TFPdvFiscPosto::MostraSalaEspera(teclas, vende, finaliza, contrato);
    ASSERT_TRUE(driver.Finish());
    EXPECT_TRUE(vende);
    EXPECT_FALSE(finaliza);
    EXPECT_FALSE(contrato);
    ASSERT_EQ(itens.size(), 2u);
    QStringList vistos;
    for (const auto& item : itens) {
        vistos << item->GetCodBico() + QLatin1Char(' ') + item->GetHoraMov();
        EXPECT_DOUBLE_EQ(item->GetPreco(), 5.0);
        EXPECT_DOUBLE_EQ(item->GetQuantidade(), item->GetLitragemBomba());
        // The totalisers must span the litres sold: the first fuelling ends at 1020 after 20
        // litres, so it has to start at 1000.
        EXPECT_DOUBLE_EQ(item->GetEncerranteFinal() - item->GetEncerranteInicial(), item->GetQuantidade());
        ASSERT_NE(item->GetAbastecimento(), nullptr);
    }
    // Sorted because the order in which the items come back is not part of what is checked.
    vistos.sort();
    EXPECT_EQ(vistos, (QStringList{"01/01 08:00:00", "01/03 08:30:00"}));
    EXPECT_EQ(AbastecimentosSelecionados().Count(), 0);
    EXPECT_EQ(t.Pendentes(), 2) << "the sale screen's item steps delete them, each with its item";
}

// F10 and F12 are the sale screen's own keys, with their checks and messages.
TEST_F(SalaEsperaPosto, F10EF12PassamPelasVerificacoesDaTelaDeVenda)
{
    TSalaEspera sala(teclas);
    sala.Carrega();
    TFPdvFiscPosto janela(sala);
    janela.show();
    // With a coupon open, F10 must stop at the sale screen's message.
    ControlePDV()->SetCupomAberto(true);
    mensagens.Expect(QStringLiteral("Opção não disponível!\rFinalize ou cancele o cupom."), mtInformacao);
    QTest::keyClick(&janela, Qt::Key_F10);
    mensagens.VerifyAndClear();

    // With the coupon closed F12 still checks the printer's identity, then opens the
    // functions menu; the room is there again after it.
    ControlePDV()->SetCupomAberto(false);
    int menus = 0;
    // Stands in for the functions menu: it counts the openings and checks that the menu is given
    // the same key handler the room was built with.
    TRegistroDialogo funcoes(Dialogos::FuncoesEcf, [&](TTeclasFuncao& quem) {
        EXPECT_EQ(&quem, &teclas);
        ++menus;
    });
    mensagens.ExpectMatching(QStringLiteral("^O número de série do arquivo está diferente da impressora!"), mtAlerta);
    QTest::keyClick(&janela, Qt::Key_F12);
    mensagens.VerifyAndClear();
    EXPECT_EQ(menus, 0);
    // Stores the printer's identity, so the next F12 passes the check that has just refused it and
    // the menu opens once.
    t.v.env.GuardaIdentidadeImpressora();
    QTest::keyClick(&janela, Qt::Key_F12);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(janela.isVisible());
    janela.close();
}

} // namespace
