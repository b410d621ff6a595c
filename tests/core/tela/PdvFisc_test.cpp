// The sale screen with its keys, offscreen: a logged operator (the login as a double), a
// fake database and a scripted printer. Keys go where the application's focus is.
#include "core/tela/forms/PdvFisc.h"

#include "core/tela/forms/GradeVendas.h"

#include "core/config/Contexto.h"
#include "core/config/classProcUnic.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/TelaVendaTeste.h"
#include "harness/VendaItemTeste.h"

#include <QtCore/QTimer>
#include <QtGui/QMovie>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <gtest/gtest.h>

namespace {

class TelaVenda : public ::testing::Test {
protected:
    TelaVenda()
    {
        bancada.banco().produtos[QStringLiteral("1")] = [](TProduto& p) {
            p.SetCodProd(QStringLiteral("1"));
            p.SetDescricao(QStringLiteral("PRODUTO 1"));
            p.SetUnidadeSaida(QStringLiteral("UN"));
            p.SetPreco(2.50);
        };
    }
    ~TelaVenda() override { FechaTelaVenda(pdv); }
    // Creation, show and the first activation up to "Caixa Livre!".
    void Abre() { AbreTelaVenda(pdv); }
    QLabel* Rotulo(const char* nome) { return FindControl<QLabel>(&pdv, QLatin1String(nome)); }
    QLineEdit* Caixa(const char* nome) { return FindControl<QLineEdit>(&pdv, QLatin1String(nome)); }
    static QWidget* Foco() { return QApplication::focusWidget(); }
    static void Tecla(int tecla, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QTest::keyClick(Foco(), Qt::Key(tecla), mod);
    }
    static void Digita(const QString& texto) { QTest::keyClicks(Foco(), texto); }
    // Product 1 typed and Enter: true when the item read waits in the discount box.
    bool LeProduto()
    {
        Digita(QStringLiteral("1"));
        Tecla(Qt::Key_Return);
        return Foco() == Caixa("EdtDesconto");
    }

    BancadaVenda bancada;
    TRegistroDialogo<TDialogo<void()>> login{Dialogos::SenhaOperador, EntraOperador};
    int pesquisas = 0;
    TRegistroDialogo<TDialogo<QString()>> pesquisa{Dialogos::PesquisaProduto, [this] {
                                                       ++pesquisas;
                                                       return QString();
                                                   }};
    TFPdvFisc pdv;
};

} // namespace

TEST(PdvFisc, JanelaPrincipalTemTituloDoPrograma)
{
    TFPdvFisc pdv;
    pdv.show();
    EXPECT_EQ(pdv.windowTitle(), QStringLiteral("Vorpane ECF"));
}

TEST_F(TelaVenda, CtrlMSoComSoCtrlEhEnter)
{
    MessageScript script;
    Abre();
    struct Caso {
        const char* nome;
        Qt::KeyboardModifiers mod;
        int pesquisas;
    } casos[] = {
        {"Alt+M", Qt::AltModifier, 0},
        {"Ctrl+Shift+M", Qt::ControlModifier | Qt::ShiftModifier, 0},
        {"Ctrl+M", Qt::ControlModifier, 1},
    };
    for (const Caso& c : casos) {
        Caixa("EdtProduto")->clear();
        pesquisas = 0;
        Tecla(Qt::Key_M, c.mod);
        EXPECT_EQ(pesquisas, c.pesquisas) << c.nome;
    }
}

TEST_F(TelaVenda, EnterComBrancosPesquisaECodigoComBrancosSegueComoDigitado)
{
    MessageScript script;
    Abre();
    Digita(QStringLiteral("   "));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(pesquisas, 1);
    EXPECT_TRUE(Caixa("EdtProduto")->text().isEmpty());

    // The fake finds only the exact code: " 1" reaches it as typed and is not found.
    Digita(QStringLiteral(" 1"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(bancada.banco().Chamadas(QStringLiteral("BuscaProduto")), 1);
    EXPECT_EQ(pesquisas, 1);
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0);
}

TEST_F(TelaVenda, DigitoNaGradeVaiParaOFimDaPrimeiraCaixa)
{
    MessageScript script;
    Abre();
    Digita(QStringLiteral("12"));
    FindControl<QListView>(&pdv, QStringLiteral("GridVendas"))->setFocus();
    Digita(QStringLiteral("3"));
    EXPECT_EQ(Foco(), Caixa("EdtProduto"));
    EXPECT_EQ(Caixa("EdtProduto")->text(), QStringLiteral("123"));
}

TEST_F(TelaVenda, PercentualNoDescontoDezPorCentoDeTresADoisECinquenta)
{
    MessageScript script;
    Abre();
    Tecla(Qt::Key_Up);
    Digita(QStringLiteral("3"));
    Tecla(Qt::Key_Return);
    Digita(QStringLiteral("1"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Foco(), Caixa("EdtDesconto"));
    Digita(QStringLiteral("%10"));
    EXPECT_EQ(Rotulo("LbDesconto")->text(), QStringLiteral("10,00%"));
    EXPECT_TRUE(Rotulo("LbRSDesconto")->isHidden()) << "a percentage is no amount in reais";
    Tecla(Qt::Key_Return);
    ASSERT_EQ(ColProdutos()->NumeroItens(), 1);
    EXPECT_DOUBLE_EQ(ColProdutos()->GetItem(0)->GetVlrDesc(), 0.75);
    EXPECT_EQ(Foco(), pdv.PrimeiroCampo());
}

TEST_F(TelaVenda, PercentualSaiComZeroEOMouseAbandonaOItem)
{
    MessageScript script;
    Abre();
    ASSERT_TRUE(LeProduto());
    Digita(QStringLiteral("%10"));
    Caixa("EdtDesconto")->selectAll();
    Digita(QStringLiteral("0"));
    EXPECT_EQ(Rotulo("LbDesconto")->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(Rotulo("LbRSDesconto")->isHidden());
    FindControl<QListView>(&pdv, QStringLiteral("GridVendas"))->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0);
    EXPECT_FALSE(Caixa("EdtDesconto")->isEnabled());
    EXPECT_EQ(Foco(), pdv.PrimeiroCampo());
}

// The item read waits in the discount box for its Enter: the arrows leave it there.
TEST_F(TelaVenda, SetasNoDescontoNaoPerdemOItem)
{
    MessageScript script;
    Abre();
    ASSERT_TRUE(LeProduto());
    for (const int seta : {Qt::Key_Up, Qt::Key_Down}) {
        Tecla(seta);
        EXPECT_EQ(Foco(), Caixa("EdtDesconto"));
    }
    EXPECT_EQ(Rotulo("LbProduto")->text(), QStringLiteral("PRODUTO 1"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(ColProdutos()->NumeroItens(), 1);
    EXPECT_EQ(ColProdutos()->GetItem(0)->GetCodProd(), QStringLiteral("1"));
}

// While the closing screen holds a final discount, the coupon's figures beside the items
// count it as the printer will: among the discounts and off the total; a surcharge only
// raises the total; the closing left, the figures are the items' own again.
TEST_F(TelaVenda, AjusteFinalDoEncerramentoNosTotaisDoCupom)
{
    MessageScript script;
    Abre();
    ASSERT_TRUE(LeProduto());
    Digita(QStringLiteral("0,50"));
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return ControlePDV()->GetIndiceItem() == 1 && ProcUnic()->Livre(); },
                                ModalDriver::kWaitMs));
    struct Caso {
        qint64 ajuste;
        const char* total;
        const char* descontos;
    } casos[] = {{-100, "1,00", "1,50"}, {50, "2,50", "0,50"}, {0, "2,00", "0,50"}};
    for (const Caso& c : casos) {
        pdv.MostraAjusteFinal(c.ajuste);
        EXPECT_EQ(Rotulo("LbTotalVenda")->text(), QLatin1String(c.total)) << c.ajuste;
        EXPECT_EQ(Rotulo("LbTotalDescontos")->text(), QLatin1String(c.descontos)) << c.ajuste;
    }
}

// The unit shows with its product and leaves with it; the price goes back to a zero.
TEST_F(TelaVenda, UnidadeSaiComADescricaoDoProduto)
{
    MessageScript script;
    Abre();
    EXPECT_EQ(Rotulo("LbUnidade")->text(), QString());
    const QString precoZero = Rotulo("LbPreco")->text();
    Digita(QStringLiteral("1"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Foco(), Caixa("EdtDesconto"));
    EXPECT_EQ(Rotulo("LbProduto")->text(), QStringLiteral("PRODUTO 1"));
    EXPECT_EQ(Rotulo("LbUnidade")->text(), QStringLiteral("UN"));
    // Leaving the discount by the mouse abandons the item and resets the entry.
    FindControl<QListView>(&pdv, QStringLiteral("GridVendas"))->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(Rotulo("LbProduto")->text(), QString());
    EXPECT_EQ(Rotulo("LbUnidade")->text(), QString());
    EXPECT_EQ(Rotulo("LbPreco")->text(), precoZero);
}

// Keys typed while an item step handles events (here while it waits for the printer) are
// handled after the step, as if typed between two steps: nothing is released midway, the
// next item keeps its own discount and the code after it goes to the product box.
TEST_F(TelaVenda, TeclasDigitadasDuranteOPassoDoItemValemDepoisDele)
{
    MessageScript script;
    Abre();
    bancada.impressora().ocupadoPorConsultas = 5;
    int filaDuranteOPasso = -1;
    QString produtoDuranteOPasso;
    QTimer digitacao;
    digitacao.setInterval(1);
    QObject::connect(&digitacao, &QTimer::timeout, [&] {
        if (!PassoItemEmCurso())
            return;
        digitacao.stop();
        Digita(QStringLiteral("1"));
        Tecla(Qt::Key_Return);
        Digita(QStringLiteral("0,50"));
        Tecla(Qt::Key_Return);
        Digita(QStringLiteral("1"));
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Return);
        filaDuranteOPasso = ColProdutos()->NumeroItens();
        produtoDuranteOPasso = Caixa("EdtProduto")->text();
    });
    digitacao.start();
    Digita(QStringLiteral("1"));
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return ControlePDV()->GetIndiceItem() == 3 && ProcUnic()->Livre(); },
                                ModalDriver::kWaitMs));
    EXPECT_EQ(filaDuranteOPasso, 1);
    EXPECT_EQ(produtoDuranteOPasso, QString());
    ASSERT_EQ(ColProdutos()->NumeroItens(), 3);
    const double descontos[] = {0.0, 0.50, 0.0};
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(ColProdutos()->GetItem(i)->GetVlrDesc(), descontos[i]) << i;
    EXPECT_EQ(Caixa("EdtProduto")->text(), QString());
    EXPECT_FALSE(Caixa("EdtDesconto")->isEnabled());
    EXPECT_EQ(Foco(), pdv.PrimeiroCampo());
}

TEST_F(TelaVenda, EscComItensNaFilaRecusaDepoisSoSimFecha)
{
    MessageScript script;
    Abre();
    bancada.ambiente.Enfileira(QStringLiteral("1"), 1, 2.50);
    script.Expect(QStringLiteral("Encerramento não permitido! \rFinalize ou Cancele o Cupom!"), mtAlerta);
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(pdv.isVisible());

    ControlePDV()->NovaVenda();
    script.Expect(QStringLiteral("Deseja realmente Abandonar o Sistema?"), mtConfirmacao, mbSimNao, mrNao);
    pdv.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pdv, ModalDriver::kWaitMs));
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(pdv.isVisible());
    ASSERT_NE(pdv.Inicio().Thread(), nullptr);

    script.Expect(QStringLiteral("Deseja realmente Abandonar o Sistema?"), mtConfirmacao, mbSimNao, mrSim);
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(pdv.isVisible());
    EXPECT_EQ(pdv.Inicio().Thread(), nullptr) << "the thread is stopped and joined";
    for (QTimer* t : pdv.findChildren<QTimer*>())
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
}

// A coupon closed on paper that the database cannot record, and whose note is missing (a
// printer that tells no counter is noted nothing): leaving would lose it, so Esc says so and
// the till stays.
TEST_F(TelaVenda, EscComEncerramentoNaoGravadoESemAnotacaoFica)
{
    MessageScript script;
    Abre();
    bancada.ambiente.Enfileira(QStringLiteral("1"), 1, 2.50);
    ControlePDV()->SetCupomNaoGravado(QStringLiteral("000123"));
    script.ExpectMatching(QStringLiteral("^O cupom 000123 foi encerrado na impressora e ainda não foi gravado.*Sem a "
                                         "sua anotação, ele não poderá ser gravado no próximo início"),
                          mtErro);
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(pdv.isVisible());
    ControlePDV()->SetCupomNaoGravado(QString());
}

TEST(GradeVendas, LinhasVisiveisPelaAlturaDaAba)
{
    const int casos[][2] = {{0, 1}, {95, 1}, {96, 2}, {129, 2}, {130, 3}};
    for (const auto& c : casos)
        EXPECT_EQ(TGradeVendasDelegate::LinhasVisiveis(c[0]), c[1]) << "height " << c[0];
}

TEST_F(TelaVenda, GradeSegueAAbaEOLogoAnima)
{
    MessageScript script;
    Abre();
    pdv.resize(1024, 768);
    QCoreApplication::processEvents();
    auto* aba = FindControl<QWidget>(&pdv, QStringLiteral("TabControlItems"));
    auto* grade = FindControl<QListView>(&pdv, QStringLiteral("GridVendas"));
    EXPECT_EQ(grade->width(), aba->width() - 16);
    EXPECT_EQ(grade->height(),
              TGradeVendasDelegate::LinhasVisiveis(aba->height()) * TGradeVendasDelegate::kAlturaLinha);
    QMovie* animacao = Rotulo("Animate1")->movie();
    ASSERT_NE(animacao, nullptr);
    EXPECT_TRUE(animacao->isValid());
    EXPECT_EQ(animacao->frameCount(), 8);
    EXPECT_EQ(animacao->state(), QMovie::Running);
}

TEST_F(TelaVenda, FocoBaixaOBevelMostraSoOProprioRealceEOCliqueNoRotuloFoca)
{
    MessageScript script;
    Abre();
    const auto bevel = [this](const char* nome) {
        return FindControl<QFrame>(&pdv, QLatin1String(nome))->frameShadow();
    };
    const auto realce = [this](const char* nome) {
        return FindControl<QFrame>(&pdv, QLatin1String(nome))->isVisible();
    };
    ASSERT_EQ(Foco(), Caixa("EdtProduto"));
    EXPECT_EQ(bevel("BvProduto"), QFrame::Sunken);
    EXPECT_TRUE(realce("ShapeProduto"));
    QTest::mouseClick(Rotulo("LbQuantidade"), Qt::LeftButton);
    EXPECT_EQ(Foco(), Caixa("EdtQuantidade"));
    EXPECT_EQ(bevel("BvProduto"), QFrame::Raised);
    EXPECT_EQ(bevel("BvQuantidade"), QFrame::Sunken);
    EXPECT_FALSE(realce("ShapeProduto"));
    EXPECT_TRUE(realce("ShapeQuantidade"));
    QTest::mouseClick(Rotulo("LbDesconto"), Qt::LeftButton);
    EXPECT_EQ(Foco(), Caixa("EdtQuantidade")) << "the discount box is disabled between items";
}
