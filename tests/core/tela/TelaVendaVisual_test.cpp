// The sale screen as the operator sees it, offscreen: the layout at the till's display
// sizes with a full coupon, the key panels, a long code, and the keyboard after dialogs
// with no window manager. The rendered pictures go to the build folder's "telas".
#include "core/tela/forms/PdvFisc.h"

#include "closing/operador/forms/SenhaLib.h"
#include "core/config/forms/FormMessage.h"
#include "core/config/forms/RotuloAjustado.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ItensVendidos.h"
#include "core/registros/classOperador.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/TelaVendaTeste.h"
#include "harness/VendaItemTeste.h"

#include <QtCore/QDir>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>
#include <string_view>

namespace {

// 800x600 is the smallest, and the window's minimum size is held to it. The others cover both 4:3
// and wide displays.
const QSize kTamanhos[] = {{800, 600}, {1024, 768}, {1366, 768}, {1920, 1080}};

// Every element of the screen the operator is meant to see (the entry boxes sit out of sight).
const char* const kElementos[] = {"LbProduto",
                                  "LbQuantidade",
                                  "LbDesconto",
                                  "LbPreco",
                                  "LbUnidade",
                                  "LbTotalVenda",
                                  "LbTotalDescontos",
                                  "BvProduto",
                                  "BvQuantidade",
                                  "BvDesconto",
                                  "TabControlItems",
                                  "GridVendas",
                                  "LbItensRestantes",
                                  "LbCountItems",
                                  "LbDescCOO",
                                  "LbNumCupom",
                                  "PMsgTef",
                                  "LbInforma",
                                  "PanelHora",
                                  "PanelData",
                                  "LbDemonstracao",
                                  "PanelFuncoes",
                                  "PanelEncerramento",
                                  "PanelMenuFiscal",
                                  "PanelDAV",
                                  "PanelPreco",
                                  "PanelNovartis",
                                  "PanelCliente",
                                  "PanelSalaEspera",
                                  "PnlAutenticacaoNovartis",
                                  "PanelLogoZuv",
                                  "Animate1",
                                  "ImgZuv",
                                  "LbTelefoneContato",
                                  "PanelConexao",
                                  "ImagemConexao",
                                  "Barra"};

// The folder sits beside the one named by VORPANE_PASTA_BIN. mkpath also succeeds when the folder
// is already there, so every run can call this.
QString PastaTelas()
{
    const QString pasta = QStringLiteral(VORPANE_PASTA_BIN "/../telas");
    QDir().mkpath(pasta);
    return pasta;
}

class TelaVisual : public ::testing::Test {
protected:
    // The destructor body runs before any member is destroyed, so the window is closed while the
    // login registration and the bench still exist.
    ~TelaVisual() override { FechaTelaVenda(pdv); }
    void Abre() { AbreTelaVenda(pdv); }
    QLabel* Rotulo(const char* nome) { return FindControl<QLabel>(&pdv, QLatin1String(nome)); }
    QLineEdit* Caixa(const char* nome) { return FindControl<QLineEdit>(&pdv, QLatin1String(nome)); }

    // A coupon of 12 items, the fifth with a 120-character description, and every element shown.
    void PreencheCupom()
    {
        // The text has 121 characters and left(120) drops the last one. The assertion at the end
        // of the method guards against a later edit that makes it too short.
        const QString longa = QStringLiteral("SHAMPOO ANTICASPA CONCENTRADO COM EXTRATO DE ALECRIM E MENTOL PARA "
                                             "CABELOS OLEOSOS FRASCO ECONOMICO DE 750 ML KIT FAMILIA")
                                  .left(120);
        for (int i = 1; i <= 12; ++i) {
            TItemVendido item;
            item.Item = i;
            // Gives 13-digit codes from 7891000100001 to 7891000100012. They do not fit in 32
            // bits, hence the LL.
            item.CodProd = QString::number(7891000100000LL + i);
            item.Descricao = i == 5 ? longa : QStringLiteral("PRODUTO DE TESTE %1").arg(i);
            item.Quantidade = 2;
            item.VlrUnit = 12.5;
            // Items 3, 6, 9 and 12 get a discount, so their total is 25 - 1.25 = 23.75. The others
            // keep 2 x 12.50 = 25.
            item.ValorDesc = i % 3 == 0 ? 1.25 : 0;
            item.TotalItem = 25 - item.ValorDesc;
            item.UnidadeSai = QStringLiteral("UN");
            // The rows go straight into the sold items, without passing through the queue or the
            // printer.
            DmPdvFisc()->KbmItensVendidos().Adiciona(item);
        }
        pdv.MostraDescricao(longa);
        pdv.MostraCOO(true, QStringLiteral("012345"));
        // Shown by hand, because the test demands that the listed elements be visible whatever the
        // parameters say.
        for (const char* nome :
             {"PanelDAV", "PanelNovartis", "PanelSalaEspera", "LbItensRestantes", "LbCountItems", "LbDemonstracao"})
            FindControl<QWidget>(&pdv, QLatin1String(nome))->show();
        Rotulo("LbCountItems")->setText(QStringLiteral("3"));
        Rotulo("LbTelefoneContato")->setText(QStringLiteral("(11) 4002-8922"));
        pdv.MostraConexao(1);
        pdv.MostraAutenticacaoNovartis();
        // A fatal assertion leaves only the method it stands in, not the test that called it.
        ASSERT_EQ(longa.size(), 120);
    }
    void Redimensiona(QSize tamanho)
    {
        pdv.resize(tamanho);
        // A resize may reach the window later than the call, so the new size is waited for before
        // the layouts are settled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pdv.size() == tamanho; }, ModalDriver::kWaitMs));
        // Each nested layout that settles posts a request to the one above it, so one pass
        // can leave the status panel's labels at their old geometry.
        for (int passo = 0; passo < 4; ++passo) {
            QCoreApplication::processEvents();
            // With a null receiver the pending layout requests of every object are delivered, not
            // just those of the window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        QCoreApplication::processEvents();
    }

    // Order matters: the bench comes first, then the login opening, then the window that uses
    // both. They are destroyed in reverse, so the window goes first.
    BancadaVenda bancada;
    TRegistroDialogo<TDialogo<void()>> login{Dialogos::SenhaOperador, EntraOperador};
    TFPdvFisc pdv;
};

// A label shows its whole text when the text fits its contents on one line.
bool TextoInteiro(const QLabel* r)
{
    // Labels that are empty, wrap their text or show a picture or an animation have no single line
    // to measure, so they pass.
    if (r->text().isEmpty() || r->wordWrap() || !r->pixmap().isNull() || r->movie())
        return true;
    // contentsRect does not take off the label's own margin. A frameless label 100 wide with a
    // margin of 4 leaves 92 for the text.
    const QRect area = r->contentsRect().adjusted(r->margin(), r->margin(), -r->margin(), -r->margin());
    const QFontMetrics fm(r->font());
    return fm.horizontalAdvance(r->text()) <= area.width() && fm.height() <= area.height();
}

} // namespace

TEST_F(TelaVisual, CupomCheioCabeEmCadaTamanhoComOTotalMaior)
{
    MessageScript script;
    Abre();
    PreencheCupom();
    for (const QSize tamanho : kTamanhos) {
        const std::string nome = std::to_string(tamanho.width()) + "x" + std::to_string(tamanho.height());
        // Checked before resizing: a layout that asks for more than 800x600 could not shrink to
        // the smallest display, and the hint says so more clearly than a failed resize.
        EXPECT_LE(pdv.minimumSizeHint().width(), 800) << nome;
        EXPECT_LE(pdv.minimumSizeHint().height(), 600) << nome;
        Redimensiona(tamanho);
        ASSERT_EQ(pdv.size(), tamanho) << nome;
        for (const char* elemento : kElementos) {
            auto* w = FindControl<QWidget>(&pdv, QLatin1String(elemento));
            // The items-remaining pair blinks on a timer while the queue holds items, so
            // only its place is checked.
            const bool pisca =
                std::string_view(elemento) == "LbItensRestantes" || std::string_view(elemento) == "LbCountItems";
            EXPECT_TRUE(pisca || w->isVisible()) << nome << " " << elemento;
            // Elements sit inside nested panels, so their position is translated to window
            // coordinates before it is compared with the window's rectangle.
            const QRect r(w->mapTo(&pdv, QPoint(0, 0)), w->size());
            EXPECT_TRUE(pdv.rect().contains(r))
                << nome << " " << elemento << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        }
        // Read again at each size, so the comparison with the other labels holds even if the fonts
        // change with the window.
        const int totalPt = Rotulo("LbTotalVenda")->font().pointSize();
        for (QLabel* r : pdv.findChildren<QLabel*>()) {
            if (!r->isVisible())
                continue;
            // TRotuloAjustado labels are excused from the whole-text check but not from the font
            // comparison below.
            if (!qobject_cast<TRotuloAjustado*>(r)) {
                EXPECT_TRUE(TextoInteiro(r))
                    << nome << " " << r->objectName().toStdString() << ": \"" << r->text().toStdString() << "\"";
            }
            if (r->objectName() != QLatin1String("LbTotalVenda")) {
                EXPECT_LT(r->font().pointSize(), totalPt) << nome << " " << r->objectName().toStdString();
            }
        }
        auto* grade = FindControl<QListView>(&pdv, QStringLiteral("GridVendas"));
        EXPECT_LT(grade->font().pointSize(), totalPt);
        EXPECT_FALSE(grade->horizontalScrollBar()->isVisible()) << nome;
        int inteiras = 0;
        // Counts only rows whose whole rectangle lies inside the viewport; a row cut off at the
        // edge does not count. The index uses modelColumn because a list view shows a single
        // column of its model.
        for (int linha = 0; linha < grade->model()->rowCount(); ++linha)
            if (grade->viewport()->rect().contains(
                    grade->visualRect(grade->model()->index(linha, grade->modelColumn()))))
                ++inteiras;
        // Only 800x600 is excused from the six whole rows; a height of exactly 768 is held to
        // them.
        if (tamanho.height() >= 768) {
            EXPECT_GE(inteiras, 6) << nome;
        }
        EXPECT_TRUE(pdv.grab().save(PastaTelas() + QStringLiteral("/venda-%1.png").arg(QString::fromStdString(nome))));
    }
    // Full screen the window is the screen it opened on.
    pdv.showFullScreen();
    // Taken from the screen the window is on rather than from a fixed size, because the test
    // platform decides how large that screen is.
    const QRect tela = pdv.screen()->geometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pdv.geometry() == tela; }, ModalDriver::kWaitMs));
    EXPECT_TRUE(tela.contains(pdv.frameGeometry()));
}

TEST_F(TelaVisual, CodigoDeTrezentosCaracteresNaoMudaAJanela)
{
    MessageScript script;
    Abre();
    Redimensiona({1024, 768});
    const QSize antes = pdv.size();
    // Sent as key events rather than with setText, so the 300 digits take the same way as an
    // operator's typing.
    QTest::keyClicks(Caixa("EdtProduto"), QString(300, QLatin1Char('7')));
    // Lets a label that grew with its text push the layout now. Without this the size check could
    // pass before the window had a chance to widen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // The box keeps what the lookup reads; the label shows the box.
    EXPECT_EQ(Rotulo("LbProduto")->text().size(), TDmPdvFisc::kTamanhoCodigoDigitado);
    EXPECT_EQ(pdv.size(), antes);
    EXPECT_LE(pdv.minimumSizeHint().width(), 800);
    const QRect total(Rotulo("LbTotalVenda")->mapTo(&pdv, QPoint(0, 0)), Rotulo("LbTotalVenda")->size());
    EXPECT_TRUE(pdv.rect().contains(total));
}

// Without a window manager nothing gives the keyboard back to the sale screen but the
// program itself: after a message, the quantity box and the supervisor's release, a code
// typed where the keys go reaches the product box.
TEST_F(TelaVisual, SemGerenciadorDeJanelasOCodigoDigitadoChegaAoProduto)
{
    Abre();
    // Messages must open as real windows here, since only a real window takes the keyboard away.
    // The previous presenter is kept and put back at the end.
    const ApresentadorMensagem anterior = DefineApresentadorMensagem(ApresentaFormMessage);
    // The real release dialog is opened, with the active window as its parent, so that focus moves
    // as it does in use.
    TRegistroDialogo<TDialogo<bool()>> liberacao{Dialogos::ConfereSenhaLiberacao, [] {
                                                     TFSenhaLib dialogo(QApplication::activeWindow());
                                                     return dialogo.ConfereSenha();
                                                 }};
    // Types into whichever window holds the focus instead of naming a box, so digits land in the
    // product box only if the focus truly came back.
    const auto teclas = [](const QString& texto) {
        QWindow* janela = QGuiApplication::focusWindow();
        ASSERT_NE(janela, nullptr);
        for (const QChar c : texto)
            QTest::keyClick(janela, c.toLatin1());
    };
    // Both conditions are needed: the sale window must have the keyboard and, within it, the given
    // box must be the focused one.
    const auto esperaFoco = [this](QWidget* caixa) {
        return QTest::qWaitFor(
            [&] {
                return QGuiApplication::focusWindow() == pdv.windowHandle() && QApplication::focusWidget() == caixa;
            },
            ModalDriver::kWaitMs);
    };
    const auto tecla = [](Qt::Key k) { QTest::keyClick(QGuiApplication::focusWindow(), k); };

    // A message: Esc with an item queued refuses to close.
    bancada.ambiente.Enfileira(QStringLiteral("1"), 1, 2.50);
    {
        ModalDriver driver;
        // Set up before the key is sent, because Esc opens a modal message and the key press does
        // not return until that message is closed.
        driver.Expect<TFFormMessage>([](TFFormMessage* d) { QTest::keyClick(d, Qt::Key_F4); });
        tecla(Qt::Key_Escape);
        EXPECT_TRUE(driver.Finish());
    }
    // The item was queued only to provoke the refusal; a new sale starts the next step without it.
    ControlePDV()->NovaVenda();
    EXPECT_TRUE(esperaFoco(Caixa("EdtProduto")));

    // The quantity box and back.
    tecla(Qt::Key_Up);
    // Fatal, because without the focus in the quantity box the "2" and Return below would go
    // somewhere else and make the later failures misleading.
    ASSERT_TRUE(esperaFoco(Caixa("EdtQuantidade")));
    teclas(QStringLiteral("2"));
    tecla(Qt::Key_Return);
    EXPECT_TRUE(esperaFoco(Caixa("EdtProduto")));

    // The supervisor's release, refused: its own message follows it.
    {
        ModalDriver driver;
        // The order is part of the expectation: Esc on the release dialog first, then the message
        // that reports the refusal.
        driver.Expect<TFSenhaLib>([](TFSenhaLib* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Escape); })
            .Expect<TFFormMessage>([](TFFormMessage* d) { QTest::keyClick(d, Qt::Key_F4); });
        EXPECT_FALSE(ControlePDV()->SolicitaLiberacao());
        EXPECT_TRUE(driver.Finish());
    }
    ASSERT_TRUE(esperaFoco(Caixa("EdtProduto")));
    // Typed only once every dialog has gone. The exact match below shows that no digit was lost
    // and none was left over from the earlier steps.
    teclas(QStringLiteral("789123"));
    EXPECT_EQ(Caixa("EdtProduto")->text(), QStringLiteral("789123"));
    DefineApresentadorMensagem(anterior);
}

// Each key panel does what its key does: the same dialogs, messages and status codes.
TEST(PaineisTeclas, CliqueFazOQueATeclaFaz)
{
    BancadaVenda b;
    QStringList diario;
    // Notes the text and answers mrOk at once, so no message window interrupts the comparison.
    const ApresentadorMensagem anterior = DefineApresentadorMensagem([&](const QString& texto, int, int) {
        diario << QStringLiteral("mensagem: ") + texto;
        return mrOk;
    });
    const ReceptorStatus statusAnterior =
        DefineReceptorStatus([&](int codigo) { diario << QStringLiteral("status %1").arg(codigo); });
    // Makes an opening that logs its name. The name is captured by value because the parameter
    // ends when this outer lambda returns, while the diary is a local of the test and can be held
    // by reference.
    const auto anota = [&](const char* nome) { return [&diario, nome] { diario << QString::fromLatin1(nome); }; };
    TRegistroDialogo encerramento(Dialogos::Encerramento, [&](bool) { diario << QStringLiteral("TFPdvEnc"); });
    TRegistroDialogo funcoes(Dialogos::FuncoesEcf, [&](TTeclasFuncao&) { diario << QStringLiteral("TFFunEcf"); });
    TRegistroDialogo menuFiscal(Dialogos::MenuFiscal, anota("TFMenuFiscal"));
    TRegistroDialogo cliente(Dialogos::PesquisaCliente, anota("TFPesqClienteECF"));
    TRegistroDialogo preco(Dialogos::ConsultaPreco, [&] {
        diario << QStringLiteral("TFPesqPreco");
        return QString();
    });
    TRegistroDialogo comandas(Dialogos::ImportaComandas, [&] {
        diario << QStringLiteral("TFImportaComandas");
        return false;
    });
    // These are set before the window is built, so that PreparaTela already finds them.
    b.ambiente.params().ParamEcf.ImportaComanda = QStringLiteral("S");
    b.ambiente.params().ParamEcf.UsaCartaoNovartis = true;
    TFPdvFisc pdv;
    pdv.PreparaTela();
    // One sold item lets F11 get past the refusals for a missing coupon or an empty one and reach
    // the closing screen.
    b.ambiente.Enfileira(QStringLiteral("A"), 1, 10);
    b.Vende();
    const struct {
        const char* painel;
        Qt::Key tecla;
    } casos[] = {{"PanelFuncoes", Qt::Key_F12}, {"PanelEncerramento", Qt::Key_F11}, {"PanelMenuFiscal", Qt::Key_F10},
                 {"PanelDAV", Qt::Key_F9},      {"PanelPreco", Qt::Key_F8},         {"PanelNovartis", Qt::Key_F7},
                 {"PanelCliente", Qt::Key_F5},  {"PanelSalaEspera", Qt::Key_F1}};
    for (const auto& c : casos) {
        // F1 is the last case, so the fuel station is switched on only for it and the other keys
        // run without it.
        if (c.tecla == Qt::Key_F1)
            b.ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
        diario.clear();
        QTest::keyClick(&pdv, c.tecla);
        const QStringList daTecla = diario;
        diario.clear();
        QTest::mouseClick(FindControl<QLabel>(&pdv, QLatin1String(c.painel)), Qt::LeftButton);
        // Two empty logs would compare as equal, so the key must have left at least one line for
        // the comparison to mean anything.
        EXPECT_FALSE(daTecla.isEmpty()) << c.painel;
        EXPECT_EQ(diario, daTecla) << c.painel << ": " << diario.join(QStringLiteral(" | ")).toStdString() << " / "
                                   << daTecla.join(QStringLiteral(" | ")).toStdString();
    }
    // Both recorders hold a reference to this test's diary, so they must be taken out before it
    // goes out of scope.
    DefineReceptorStatus(statusAnterior);
    DefineApresentadorMensagem(anterior);
}
