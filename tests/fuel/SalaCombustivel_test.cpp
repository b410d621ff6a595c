// The fuel dialogs opened from the waiting room as the operator uses them, on a real till
// database with the pump controller writing from a thread of its own.
#include "ComprovanteAfericao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/AbastecimentosSelecionados.h"
#include "core/registros/classAbastecimento.h"
#include "core/tela/TeclasFuncao.h"
#include "data/sql/PostoTeste.h"
#include "fuel/EntradaBico.h"
#include "fuel/SalaEspera.h"
#include "fuel/forms/BicoEspecifico.h"
#include "fuel/forms/DialogosCombustivel.h"
#include "fuel/forms/ListaAbastecimento.h"
#include "fuel/forms/PdvFiscPosto.h"
#include "fuel/forms/VisualizaAbast.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/TelaTeclasVazia.h"

#include <QtTest/QTest>

#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <cstdlib>

#include <gtest/gtest.h>
#include <thread>

namespace {

using sql::teste::PostoTeste;

// Runs the action on a second thread, as the pump controller would, and waits for it to end. The
// rows are therefore written before the next line runs, and whatever the action captured by
// reference is still alive.
void NoControlador(const std::function<void()>& acao)
{
    std::thread peer(acao);
    peer.join();
}

QTableWidget* Grade(QWidget* dialogo, const char* nome)
{
    return FindControl<QTableWidget>(dialogo, QLatin1String(nome));
}

// A test has the controller write fuellings, opens the waiting room with AbreSala, and then works
// its buttons and shortcuts while a ModalDriver callback acts inside each dialog. Results are read
// from two places: the MVABAST table and the shared list of selected fuellings.
class SalaCombustivel : public ::testing::Test {
protected:
    SalaCombustivel()
    {
        TParamsEcf& p = t.v.params();
        p.ParamEcf.UsaPosto = QStringLiteral("S");
        p.ParaPosto.UsaConcentrador = false;
        RegistraDialogosCombustivel();
        // The selection lives outside the fixture, so one left over from another test would spoil
        // the counts here. It is emptied on both sides of each test.
        AbastecimentosSelecionados().LimpaSemLiberar();
    }
    // The window is a member and outlives this body, which is why every test closes it before
    // ending.
    ~SalaCombustivel() override
    {
        AbastecimentosSelecionados().LimpaSemLiberar();
        ExpectNoTopLevelWindow();
    }

    // Fuellings and nozzles have to be in the database before this call, because the room loads
    // before its window is built. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void AbreSala()
    {
        sala.Carrega();
        janela = std::make_unique<TFPdvFiscPosto>(sala);
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    }
    QToolButton* Botao(const char* nome) { return FindControl<QToolButton>(janela.get(), QLatin1String(nome)); }
    // Takes a bare SQL condition and counts the matching fuellings, whatever their state.
    qint64 Conta(const QString& onde) { return t.v.Conta(QStringLiteral("MVABAST where ") + onde); }

    // The order of these members matters: the keys refer to the screen, the room to the keys and
    // the window to the room. Destruction runs backwards, so the window goes first and the
    // database after everything that uses it.
    PostoTeste t;
    TelaTeclasVazia tela;
    TTeclasFuncao teclas{tela};
    TSalaEspera sala{teclas};
    std::unique_ptr<TFPdvFiscPosto> janela;
    MessageScript mensagens;
};

// Follows one fuelling through three dialogs: marked in the nozzle's list, seen again on a second
// visit, then taken out of the selection in the viewer.
TEST_F(SalaCombustivel, BicoMarcaSelecionaEVisualizacaoRemove)
{
    NoControlador([&] { t.Abastece(QStringLiteral("01/03"), 12.5, QStringLiteral("09:00:00"), 1012.5); });
    AbreSala();
    ModalDriver driver;
    driver.Expect<TFListaAbastecimento>([](TFListaAbastecimento* d) {
        QTableWidget* grade = Grade(d, "GrdAbastecimentos");
        ASSERT_EQ(grade->rowCount(), 1);
        EXPECT_EQ(grade->item(0, 0)->text(), "12,500");
        EXPECT_EQ(FindControl<QLabel>(d, QStringLiteral("LblBico"))->text().left(5), "03 - ");
        // Space marks the current row, which shows as an asterisk in column 4 and as a background
        // colour.
        QTest::keyClick(grade, Qt::Key_Space);
        EXPECT_EQ(grade->item(0, 4)->text(), "*");
        EXPECT_EQ(grade->item(0, 0)->background().color(), QColor(0xA4, 0xFF, 0xD1));
        // The row just marked is the current one: its mark still shows, a shade darker.
        const QRect celula = grade->visualItemRect(grade->item(0, 0));
        // Reads a painted pixel and not the item's data, because the highlight of the current row
        // is drawn over the background and could hide the mark. The point is 4 pixels in from the
        // cell's left edge, at half its height.
        const QColor visto = grade->viewport()->grab().toImage().pixelColor(celula.left() + 4, celula.center().y());
        // Qt divides the brightness by 1.35, which turns (164, 255, 209) into about (121, 189,
        // 155). The sum of the three channel differences may reach 6, to allow for rounding.
        const QColor esperado = QColor(0xA4, 0xFF, 0xD1).darker(135);
        EXPECT_LE(std::abs(visto.red() - esperado.red()) + std::abs(visto.green() - esperado.green())
                      + std::abs(visto.blue() - esperado.blue()),
                  6)
            << visto.name().toStdString();
        // F11 takes the marks into the selection, which is counted as soon as the list closes.
        QTest::keyClick(grade, Qt::Key_F11);
    });
    Botao("btnBico0103")->click();
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 1);

    // A second visit shows the mark again; F3 leaves the selection as it was.
    driver.Expect<TFListaAbastecimento>([](TFListaAbastecimento* d) {
        EXPECT_EQ(Grade(d, "GrdAbastecimentos")->item(0, 4)->text(), "*");
        QTest::keyClick(Grade(d, "GrdAbastecimentos"), Qt::Key_F3);
    });
    Botao("btnBico0103")->click();
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 1);

    // Expected before the viewer opens, because the question comes up while Delete is handled. The
    // answer given is yes.
    mensagens.Expect(QStringLiteral("Deseja remover a seleção deste abastecimento?"), mtConfirmacao, mbSimNao, mrSim);
    driver.Expect<TFVisualizaAbast>([](TFVisualizaAbast* d) {
        QTableWidget* grade = Grade(d, "GrdSelecao");
        ASSERT_EQ(grade->rowCount(), 1);
        EXPECT_EQ(grade->item(0, 0)->text(), "03");
        EXPECT_EQ(FindControl<QLabel>(d, QStringLiteral("LblQuantidade"))->text(), "1");
        QTest::keyClick(grade, Qt::Key_Delete);
        // The row and the counter must change at once, with the viewer still open.
        EXPECT_EQ(grade->rowCount(), 0);
        EXPECT_EQ(FindControl<QLabel>(d, QStringLiteral("LblQuantidade"))->text(), "0");
        QTest::keyClick(grade, Qt::Key_Escape);
    });
    QTest::keyClick(janela.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 0);
    EXPECT_EQ(t.Pendentes(), 1) << "leaving the selection deletes nothing";
    janela->close();
}

TEST_F(SalaCombustivel, ExclusaoSemConcentradorApagaOsMarcados)
{
    NoControlador([&] {
        t.Abastece(QStringLiteral("01/01"), 5, QStringLiteral("09:00:00"));
        t.Abastece(QStringLiteral("01/01"), 6, QStringLiteral("09:10:00"));
    });
    AbreSala();
    // Ctrl+T selects the pending fuellings straight from the room, so the list opens with both
    // rows already marked.
    QTest::keyClick(janela.get(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(ContaAbastecimentosSelecionados(), 2);
    mensagens.Expect(QStringLiteral("Tem certeza que deseja excluir o abastecimento selecionado?"), mtConfirmacao,
                     mbSimNao, mrSim);
    ModalDriver driver;
    driver.Expect<TFListaAbastecimento>([](TFListaAbastecimento* d) {
        QTableWidget* grade = Grade(d, "GrdAbastecimentos");
        ASSERT_EQ(grade->rowCount(), 2);
        QTest::keyClick(grade, Qt::Key_F2); // every mark gone, then the newest marked again
        // The newest fuelling comes first, so row 0 is the one of 09:10.
        grade->setCurrentCell(0, 0);
        QTest::keyClick(grade, Qt::Key_Space);
        QTest::keyClick(grade, Qt::Key_Delete);
    });
    Botao("btnBico0101")->click();
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(Conta(QStringLiteral("HORA = '09:10:00'")), 0);
    EXPECT_EQ(Conta(QStringLiteral("HORA = '09:00:00'")), 1);
    // The selection goes from 2 to 1. F2 also took the mark off the 09:00 row, but F11 was not
    // pressed, so that fuelling is still selected.
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 1) << "a deleted fuelling cannot stay picked";
    janela->close();
}

TEST_F(SalaCombustivel, LocalizaBicoClicaOBotaoDoNumero)
{
    // Registered before the room opens, so that it gets a button there.
    t.posto.Bico(QStringLiteral("01/07"), QStringLiteral("01"));
    AbreSala();
    ModalDriver driver;
    // Two dialogs in a row from one shortcut: the number is typed in the first, and finding the
    // nozzle opens its list. The typed 7 has to match nozzle 07.
    driver
        .Expect<TFBicoEspecifico>([](TFBicoEspecifico* d) {
            QTest::keyClicks(FindControl<QLineEdit>(d, QStringLiteral("EdtBico")), QStringLiteral("7"));
            QTest::keyClick(FindControl<QLineEdit>(d, QStringLiteral("EdtBico")), Qt::Key_F4);
        })
        .Expect<TFListaAbastecimento>([](TFListaAbastecimento* d) {
            EXPECT_EQ(FindControl<QLabel>(d, QStringLiteral("LblBico"))->text().left(5), "07 - ");
            QTest::keyClick(d, Qt::Key_Escape);
        });
    QTest::keyClick(janela.get(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(driver.Finish());

    // An unknown number gives a message, empties the field and keeps the dialog open for another
    // try, so Escape is needed to leave it.
    mensagens.Expect(QStringLiteral("Bico não encontrado!"), mtInformacao);
    driver.Expect<TFBicoEspecifico>([&](TFBicoEspecifico* d) {
        auto* bico = FindControl<QLineEdit>(d, QStringLiteral("EdtBico"));
        QTest::keyClicks(bico, QStringLiteral("9"));
        QTest::keyClick(bico, Qt::Key_F4);
        EXPECT_TRUE(bico->text().isEmpty());
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(bico, Qt::Key_Escape);
    });
    QTest::keyClick(janela.get(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(driver.Finish());
    janela->close();
}

// Without a nozzle list neither a typed fuelling nor a typed calibration can start: the
// operator is told to restart, and the room stays open.
TEST_F(SalaCombustivel, SemBicosF2EF3AvisamALeitura)
{
    // Has to come before AbreSala, so that the room loads with no nozzle to offer.
    t.v.banco.con().ExecutaDireto(QStringLiteral("delete from BOMBAS"));
    AbreSala();
    for (const Qt::Key tecla : {Qt::Key_F2, Qt::Key_F3}) {
        mensagens.Expect(ErroLeituraBombas::Texto(), mtErro);
        QTest::keyClick(janela.get(), tecla);
        mensagens.VerifyAndClear();
        EXPECT_TRUE(janela->isVisible());
    }
    janela->close();
}

} // namespace

namespace {

// Adds the calibration started from a list to the waiting room tests. AfereTudo always works on
// nozzle 01/01, whatever other nozzles have fuellings.
class AfericaoDaLista : public SalaCombustivel {
protected:
    // Calibrates every row of the nozzle's list with F6, after `antes` ran.
    void AfereTudo(const std::function<void()>& antes = {})
    {
        ModalDriver driver;
        driver.Expect<TFListaAbastecimento>([&](TFListaAbastecimento* d) {
            QTableWidget* grade = Grade(d, "GrdAbastecimentos");
            // Ctrl+A marks every row of this list.
            QTest::keyClick(grade, Qt::Key_A, Qt::ControlModifier);
            if (antes)
                antes();
            // By now the rows are loaded and marked, so anything `antes` changed in the database
            // is unknown to the list until F6 works through them.
            QTest::keyClick(grade, Qt::Key_F6);
        });
        Botao("btnBico0101")->click();
        ASSERT_TRUE(driver.Finish());
    }
    // Counts the documents recorded under RG, which is how a printed receipt leaves its trace in
    // the database.
    qint64 Relatorios() { return t.v.Conta(QStringLiteral("demaisdocumentosecf where Denominacao = 'RG'")); }
};

// Of three fuellings, one ends calibrated, one is gone and one is still pending. The calibration
// done before the failure is kept and not undone.
TEST_F(AfericaoDaLista, ParaNaPrimeiraFalhaSemComprovante)
{
    NoControlador([&] {
        for (const char* hora : {"09:00:00", "09:05:00", "09:10:00"})
            t.Abastece(QStringLiteral("01/01"), 5, QLatin1String(hora));
    });
    AbreSala();
    mensagens.Expect(QStringLiteral("Confirma aferição dos abastecimentos selecionados?"), mtConfirmacao, mbSimNao,
                     mrSim);
    // Only the beginning of the message is fixed by the pattern; whatever follows it is left open.
    mensagens.ExpectMatching(QStringLiteral("^Erro ao gravar a aferição\\. Abastecimento não encontrado"),
                             mtInformacao);
    // Newest first: 09:10 is calibrated, 09:05 was sold at another till meanwhile, 09:00 is
    // never reached.
    AfereTudo([&] {
        // Deletes through a second connection, as another till would, after the list has already
        // shown the row.
        t.v.banco.OutraConexao()->ExecutaDireto(QStringLiteral("delete from MVABAST where HORA = '09:05:00'"));
    });
    EXPECT_EQ(Conta(QStringLiteral("EMITIDO = 'A'")), 1);
    EXPECT_EQ(Conta(QStringLiteral("EMITIDO = 'A' and HORA = '09:10:00'")), 1);
    EXPECT_EQ(t.Pendentes(), 1);
    // A run that stopped halfway must leave no receipt, neither recorded nor on paper. The
    // question about printing is not among the expected messages either.
    EXPECT_EQ(Relatorios(), 0);
    EXPECT_FALSE(t.v.impressora().papel.join(QLatin1Char('\n')).contains(QLatin1String("AFERICAO")));
    janela->close();
}

// Two fuellings of nozzle 01/01 are calibrated while one of 01/03 stays selected, which shows that
// only the calibrated ones leave the selection.
TEST_F(AfericaoDaLista, ComprovanteComoRelatorioGerencialEForaDaSelecao)
{
    NoControlador([&] {
        t.Abastece(QStringLiteral("01/01"), 5, QStringLiteral("09:00:00"));
        t.Abastece(QStringLiteral("01/01"), 7.25, QStringLiteral("09:10:00"));
        t.Abastece(QStringLiteral("01/03"), 2, QStringLiteral("09:20:00"));
    });
    AbreSala();
    QTest::keyClick(janela.get(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(ContaAbastecimentosSelecionados(), 3);
    // The printer's counter is read before the calibration, so that the receipt can be looked up
    // from that point afterwards.
    const int grg = t.v.impressora().grg;
    // The three messages in the order of the run: confirm the calibration, offer the receipt,
    // report success.
    mensagens.Expect(QStringLiteral("Confirma aferição dos abastecimentos selecionados?"), mtConfirmacao, mbSimNao,
                     mrSim);
    mensagens.Expect(QStringLiteral("Deseja imprimir comprovante?"), mtConfirmacao, mbSimNao, mrSim);
    mensagens.Expect(QStringLiteral("Aferição realizada com sucesso !"), mtInformacao);
    AfereTudo();
    EXPECT_EQ(Conta(QStringLiteral("EMITIDO = 'A'")), 2);
    EXPECT_EQ(ContaAbastecimentosSelecionados(), 1) << "only the other nozzle's fuelling can still be sold";
    EXPECT_EQ(AbastecimentosSelecionados().GetItem(0)->GetCodBico(), "01/03");
    const QStringList comprovante = ComprovanteAfericao(t, grg);
    ASSERT_GE(comprovante.size(), 10);
    // The receipt keeps the order of the list, newest first, so the 7.25 litres of 09:10 come
    // before the 5 of 09:00. Litres have three decimals, and nozzle 01/01 is printed as 01.
    EXPECT_EQ(comprovante.mid(3, 7),
              (QStringList{" ", "Bico..: 01", "Litros: 7,250", " ", "Bico..: 01", "Litros: 5,000", " "}));
    EXPECT_TRUE(comprovante[1].startsWith(QLatin1String("VENDEDOR: 0001 - "))) << comprovante[1].toStdString();
    EXPECT_TRUE(comprovante[2].startsWith(QLatin1String("TURNO.: "))) << comprovante[2].toStdString();
    janela->close();
}

} // namespace
