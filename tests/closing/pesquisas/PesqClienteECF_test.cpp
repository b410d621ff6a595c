// The customer search on the demo database, through the openings its callers use: the
// closing's picker hands the code back at any history level; the sale screen's
// consultation opens the history as far as the operator's level allows, by OK and by a
// double-click alike.
#include "closing/PesquisasDemo.h"
#include "closing/historico/forms/HistoricoCliPagina.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/pesquisas/forms/PesqClienteECF.h"
#include "core/controle/Dialogos.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

namespace {

#define T QStringLiteral

const QString kSemPermissao = T("O Operador não tem permissão para visualizar o Historico do Cliente!");

class PesqClienteECF : public PesquisasDemo {
protected:
    // Types the text and runs the search with Enter; choosing a row by DuploClique needs this call
    // first.
    static void Procura(QWidget* d, const QString& texto)
    {
        auto* edit = FindControl<QLineEdit>(d, T("EdtCliente"));
        edit->setFocus();
        TypeText(edit, texto);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static QTabWidget* Paginas(QWidget* d) { return FindControl<QTabWidget>(d, T("PagePesquisa")); }
    // Tells whether the history page is the open one; AbaHistoricoVisivel tells only whether the
    // tab at index 1 is shown, open or not.
    static bool NoHistorico(QWidget* d)
    {
        return Paginas(d)->currentWidget() == FindControl<QWidget>(d, T("TabHistorico"));
    }
    static bool AbaHistoricoVisivel(QWidget* d) { return Paginas(d)->isTabVisible(1); }
    static QString Painel(QWidget* d) { return FindControl<QLabel>(d, T("PanelNome"))->text(); }
    static void DuploClique(QWidget* d, int linha)
    {
        auto* grade = FindControl<QTableView>(d, T("DbGridCliente"));
        // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the
        // grid widget. The row must exist, as the rectangle of an invalid index is empty.
        const QPoint ponto = grade->visualRect(grade->model()->index(linha, 0)).center();
        // A single click comes before the double-click, as it does with a real mouse.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    }
};

TEST_F(PesqClienteECF, SelecaoDoEncerramentoDevolveOCodigoEmQualquerNivel)
{
    // The picker only hands back a code, so the operator's level must not matter: all three levels
    // have to give the same customer.
    for (int nivel : {0, 1, 2}) {
        SCOPED_TRACE(nivel);
        Nivel(nivel);
        MessageScript script;
        ModalDriver driver;
        driver.Expect<TFPesqClienteECF>([](TFPesqClienteECF* d) {
            Procura(d, T("com"));
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
        EXPECT_EQ(DialogosFechamento::PesquisaClienteEncerramento.Abre(), T("00000002"));
        EXPECT_TRUE(driver.Finish());
    }
}

TEST_F(PesqClienteECF, ConsultaNivelUmPedeLiberacao)
{
    const struct {
        const char* nome;
        bool duploClique;
        bool libera;
    } casos[] = {{"F4 liberado", false, true},
                 {"F4 recusado", false, false},
                 {"duplo clique liberado", true, true},
                 {"duplo clique recusado", true, false}};
    Nivel(1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        int pedidos = 0;
        // Answers the release request in place of the password dialog and counts it. It lives for
        // one round of the loop, since it captures that round's counter and case by reference.
        TRegistroDialogo liberacao(Dialogos::ConfereSenhaLiberacao, [&] {
            ++pedidos;
            return c.libera;
        });
        MessageScript script;
        if (!c.libera)
            script.Expect(kSemPermissao, mtAlerta);
        // Both flags start true, so abaAntes fails the test if the handler never ran, instead of
        // passing unnoticed.
        bool historico = true;
        bool abaAntes = true;
        ModalDriver driver;
        driver.Expect<TFPesqClienteECF>([&](TFPesqClienteECF* d) {
            abaAntes = AbaHistoricoVisivel(d);
            Procura(d, T("MAR"));
            if (c.duploClique)
                DuploClique(d, 0);
            else
                QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            historico = NoHistorico(d);
            EXPECT_TRUE(d->isVisible()) << "a consultation stays open";
            if (historico) {
                EXPECT_EQ(Painel(d), T("MARIA DA CONCEIÇÃO SILVA"));
            }
            // Neither F4 nor a double-click ends the consultation at level 1, so the handler
            // closes it; otherwise Abre would not return.
            d->done(QDialog::Rejected);
        });
        Dialogos::PesquisaCliente.Abre();
        EXPECT_TRUE(driver.Finish());
        EXPECT_FALSE(abaAntes) << "no history tab below level 2";
        // One request per opening, granted or refused: the action neither skips the release nor
        // asks twice.
        EXPECT_EQ(pedidos, 1);
        EXPECT_EQ(historico, c.libera);
    }
}

TEST_F(PesqClienteECF, NivelZeroSemAbaNemMenu)
{
    Nivel(0);
    MessageScript script;
    TRegistroDialogo liberacao(Dialogos::ConfereSenhaLiberacao, [] {
        ADD_FAILURE() << "level 0 asks for no release";
        return true;
    });
    ModalDriver driver;
    driver.Expect<TFPesqClienteECF>([&](TFPesqClienteECF* d) {
        EXPECT_FALSE(AbaHistoricoVisivel(d));
        EXPECT_TRUE(d->findChildren<QMenu*>().isEmpty()) << "no popup menu";
        // The double-click is tried before F4 because F4 ends the dialog at this level, which
        // would leave no grid to click.
        Procura(d, T("MAR"));
        DuploClique(d, 0);
        EXPECT_FALSE(NoHistorico(d));
        EXPECT_TRUE(d->isVisible()) << "the double-click applies the level: nothing happens";
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        EXPECT_FALSE(d->isVisible()) << "OK ends the consultation at level 0";
    });
    Dialogos::PesquisaCliente.Abre();
    EXPECT_TRUE(driver.Finish());
}

TEST_F(PesqClienteECF, OkAntesDaPesquisaDevolveCodigoVazio)
{
    MessageScript script;
    bool fechou = false;
    ModalDriver driver;
    driver.Expect<TFPesqClienteECF>([&](TFPesqClienteECF* d) {
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        fechou = !d->isVisible();
    });
    // With no search there is no customer to take, so the picker still closes but brings an empty
    // code, which its callers have to expect.
    EXPECT_EQ(DialogosFechamento::PesquisaClienteEncerramento.Abre(), QString());
    EXPECT_TRUE(driver.Finish());
    EXPECT_TRUE(fechou) << "a picker ends with Yes before any search";
}

TEST_F(PesqClienteECF, PaginaDoHistoricoMostraONome)
{
    // No level is set in this test: it relies on the fixture starting at level 2.
    MessageScript script;
    ModalDriver driver;
    driver.Expect<TFPesqClienteECF>([&](TFPesqClienteECF* d) {
        EXPECT_TRUE(AbaHistoricoVisivel(d));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        ASSERT_TRUE(NoHistorico(d)) << "level 2 sees the history freely";
        // Opened without a chosen customer, the page shows this hint where the name would stand.
        EXPECT_EQ(Painel(d), T("Escolha um Cliente na guia de Pesquisa para visualizar seu Histórico."));
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        EXPECT_FALSE(NoHistorico(d)) << "Esc on the history goes back to the search";
        ASSERT_TRUE(d->isVisible());
        Procura(d, T("JOS"));
        // Once the search has found a row, another Enter opens its history, as F4 does.
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        ASSERT_TRUE(NoHistorico(d));
        EXPECT_EQ(Painel(d), T("JOSÉ INATIVO"));
        QTest::keyClick(FindControl<QWidget>(d, T("BtVoltar")), Qt::Key_Space);
        EXPECT_FALSE(NoHistorico(d));
        // Esc depends on the page: on the history it goes back, on the search it closes the
        // dialog. BtVoltar has just returned to the search, so this one closes it.
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    Dialogos::PesquisaCliente.Abre();
    EXPECT_TRUE(driver.Finish());
}

// Esc, after a search or before one, leaves the code the caller passed in.
TEST_F(PesqClienteECF, EscDeixaOCodigoDoChamador)
{
    for (const bool pesquisou : {false, true}) {
        SCOPED_TRACE(pesquisou ? "after a search" : "before any search");
        MessageScript script;
        ModalDriver driver;
        driver.Expect<TFPesqClienteECF>([&](TFPesqClienteECF* d) {
            if (pesquisou)
                Procura(d, T("A"));
            QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        // The dialog is built directly because the test has to pass a code in by reference and
        // read it back; the picker's Abre takes none.
        TFPesqClienteECF dialogo(TFPesqClienteECF::Uso::Selecao);
        // Starting from a filled code makes the test notice a cancel that cleared it or put a
        // found row's code in its place.
        QString codigo = T("00000002");
        EXPECT_FALSE(dialogo.PesquisaCliente(codigo));
        EXPECT_TRUE(driver.Finish());
        EXPECT_EQ(codigo, T("00000002"));
    }
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
