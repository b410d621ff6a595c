// A quote of the back office imported from the functions menu by keys (F12 on the free sale
// screen, "&Orçamento", the number typed, F4) on the whole till: the real item-sale thread
// sells its items on the Bematech stand-in while the hidden dialog waits, and the count of
// what was sold decides whether the sale goes on or the program must be restarted.
#include "CaixaTeclas.h"

#include "closing/importacoes/forms/ImportOrc.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

class ImportaOrcamentoPorTeclas : public ::testing::Test {
protected:
    void SetUp() override
    {
        receptor_ = DefineReceptorTermino([this] { ++terminos; });
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    }
    void TearDown() override { DefineReceptorTermino(std::move(receptor_)); }

    // The menu's quote button pressed by keys, the number of the demo's quote typed (quote
    // 00000301 of customer 00000002: 000001 for 30,00 and 000002 for 70,00), F4. Empty when every step
    // acted and closed its window; otherwise what stayed open.
    QString ImportaPeloMenu()
    {
        QString aberto;
        ModalDriver driver;
        EsperaBotaoMenu(driver, QStringLiteral("BtImpOrcamento"), aberto);
        driver.Expect<TFImportOrc>([&](TFImportOrc* d) {
            auto* numero = FindControl<QLineEdit>(d, QStringLiteral("CodOrc"));
            numero->setFocus();
            QTest::keyClicks(numero, QStringLiteral("301"));
            QTest::keyClick(numero, Qt::Key_Return);
            cliente = FindControl<QLineEdit>(d, QStringLiteral("NomeCliente"))->text();
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            // F4 returns once the items were sold and counted; the sale screen then shows
            // its own status again.
            statusImportacao = StatusAtual();
            if (d->isVisible()) {
                aberto = QStringLiteral("import dialog still open");
                d->reject();
            }
        });
        if (!AbreMenuFuncoes(caixa.pdv.get()))
            return QStringLiteral("the sale screen is not active");
        if (!driver.Finish() && aberto.isEmpty())
            aberto = QStringLiteral("a step did not act");
        return aberto;
    }
    static TEncerramento& Enc() { return *ImpressoraFiscal()->Encerramento(); }

    CaixaTeclas caixa;
    QString cliente; // as the dialog showed it after the number
    int statusImportacao = 0;
    int terminos = 0;

private:
    ReceptorTermino receptor_;
};

TEST_F(ImportaOrcamentoPorTeclas, ItensNoPapelEOrcamentoNoEncerramento)
{
    const simecf::Estado antes = caixa.Impressora();
    EXPECT_EQ(ImportaPeloMenu(), QString()) << caixa.Diagnostico();

    EXPECT_EQ(cliente, QStringLiteral("COMÉRCIO EXEMPLO LTDA"));
    EXPECT_EQ(ControlePDV()->GetIndiceItem(), 2) << caixa.Diagnostico();
    EXPECT_EQ(statusImportacao, 11);
    EXPECT_EQ(terminos, 0);
    const simecf::Estado depois = caixa.Impressora();
    ASSERT_TRUE(depois.cupom.has_value()) << "the imported sale stays open for the closing";
    EXPECT_EQ(depois.coo, antes.coo + 1);
    ASSERT_EQ(depois.cupom->itens.size(), 2);
    EXPECT_EQ(depois.cupom->Subtotal(), 10000);
    const QStringList papel = depois.Papel().mid(antes.Papel().size());
    EXPECT_EQ(papel.filter(QStringLiteral("001 000001")).size(), 1) << papel.join(u'\n').toStdString();
    EXPECT_EQ(papel.filter(QStringLiteral("002 000002")).size(), 1) << papel.join(u'\n').toStdString();
    ASSERT_TRUE(Enc().GetOrcamento());
    EXPECT_EQ(Enc().GetOrcamento()->GetCodigo(), QStringLiteral("00000301"));
    ASSERT_TRUE(Enc().GetCliente());
    EXPECT_EQ(Enc().GetCliente()->GetCodCliente(), QStringLiteral("00000002"));
}

// The demo sells a quote once: the sale stamps it, and its number typed again is refused
// before anything reaches the printer.
TEST_F(ImportaOrcamentoPorTeclas, OrcamentoVendidoNaoSeImportaDeNovo)
{
    ASSERT_EQ(ImportaPeloMenu(), QString()) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("100"))) << caixa.Diagnostico();
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select CodigoFeed from OrcCabe where CodOrc = '00000301'")),
                      {QStringLiteral("CODIGOFEED")}),
              QStringList{QStringLiteral("ECF")});
    const simecf::Estado vendido = caixa.Impressora();

    caixa.mensagens.Expect(QStringLiteral("Este orçamento já foi importado!"), mtAlerta);
    QString aberto;
    ModalDriver driver;
    EsperaBotaoMenu(driver, QStringLiteral("BtImpOrcamento"), aberto);
    driver.Expect<TFImportOrc>([](TFImportOrc* d) {
        auto* numero = FindControl<QLineEdit>(d, QStringLiteral("CodOrc"));
        numero->setFocus();
        QTest::keyClicks(numero, QStringLiteral("301"));
        QTest::keyClick(numero, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    ASSERT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(aberto, QString());
    caixa.mensagens.VerifyAndClear();
    EXPECT_FALSE(caixa.Impressora().cupom.has_value());
    EXPECT_EQ(caixa.Impressora().coo, vendido.coo);
}

// The printer refuses the second item: the item step drops it, the count no longer matches
// the quote's, and the program is asked to end (the next start cancels the open coupon).
TEST_F(ImportaOrcamentoPorTeclas, ItemRecusadoCancelaAImportacaoEEncerraOPrograma)
{
    caixa.AlteraImpressora([](simecf::Estado& e) {
        e.falhas.append({QStringLiteral("Bematech_FI_VendeItem"), 1, 1, QStringLiteral("recusa"), -1});
    });
    caixa.mensagens.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro)
        .Expect(QStringLiteral("A importação será cancelada. Favor reiniciar o ECF !"), mtAlerta);
    EXPECT_EQ(ImportaPeloMenu(), QString()) << caixa.Diagnostico();

    EXPECT_EQ(terminos, 1);
    EXPECT_EQ(ControlePDV()->GetIndiceItem(), 1);
    EXPECT_EQ(ColProdutos()->NumeroItens(), 1) << "the refused item left the queue";
    EXPECT_EQ(statusImportacao, 10) << "still importing";
    const simecf::Estado depois = caixa.Impressora();
    ASSERT_TRUE(depois.cupom.has_value());
    EXPECT_EQ(depois.cupom->itens.size(), 1);
}

} // namespace
