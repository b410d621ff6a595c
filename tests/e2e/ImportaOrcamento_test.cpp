// A quote of the back office imported from the functions menu by keys (F12 on the free sale
// screen, "&Orçamento", the number typed, F4) on the whole till: the real item-sale thread
// sells its items on the Bematech stand-in while the hidden dialog waits, and the count of
// what was sold decides whether the sale goes on or the import is refused, its coupon
// cancelled on paper and in the books, and the till sells again.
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
#include "harness/ArquivoImutavel.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

class ImportaOrcamentoPorTeclas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A model that tells the till each coupon's CCF, so the books can be held to the paper.
        TrocaParaImpressora(caixa.pasta, caixa.Impressora(), QStringLiteral("BEMATECH"), QStringLiteral("MP25-FI"));
        receptor_ = DefineReceptorTermino([this] {
            ++terminos;
            porFalha = TerminoPorFalha();
        });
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
    bool porFalha = false; // the last end was asked by a failure: exit code 1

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

// The coupon `coo` on the paper: cancelled there, and the CCF the printer gave it ("" when the
// paper holds no such coupon or it was not cancelled).
QString CcfCancelado(const simecf::Estado& e, int coo)
{
    for (const simecf::Documento& d : e.documentos) {
        if (d.coo != coo || d.tipo != QLatin1String("CF")
            || !d.linhas.contains(QStringLiteral("CUPOM FISCAL CANCELADO")))
            continue;
        for (const QString& linha : d.linhas)
            if (linha.startsWith(QStringLiteral("CCF:")))
                return QString::number(linha.mid(4).toInt());
    }
    return {};
}

// The till after the import was refused: nothing open, the code box ready for the next sale.
void ConfereCaixaLivre(const CaixaTeclas& caixa)
{
    EXPECT_FALSE(caixa.Impressora().cupom.has_value()) << "the coupon was cancelled on the printer";
    EXPECT_EQ(caixa.Informacao(), QStringLiteral("Caixa Livre!"));
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0);
    EXPECT_TRUE(caixa.pdv->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), caixa.pdv->PrimeiroCampo());
}

// The till stopped with coupon `cupom` open on the printer, then started again: the start
// cancels it (the driver says so first).
void ReabreComCupomAberto(CaixaTeclas& caixa, const QString& cupom)
{
    caixa.Fecha(kAgora);
    caixa.mensagens.Expect(QStringLiteral("Cupom fiscal aberto!\rO cupom %1 será cancelado.").arg(cupom), mtInformacao);
}

// The coupon's closing row as the database holds it: "coupon cancelled CCF".
QStringList LinhaDoCupom(const CaixaTeclas& caixa, const QString& cupom)
{
    return Colunas(
        caixa.Consulta(QStringLiteral("select Cupom, Cancelado, CCF from Encerra where Cupom = '%1'").arg(cupom)),
        {"CUPOM", "CANCELADO", "CCF"});
}

// The printer refuses the second item: the item step drops it and tells why, the count no
// longer matches the quote's, and the coupon holding the first item is cancelled on paper and
// in the database; the till sells again.
TEST_F(ImportaOrcamentoPorTeclas, ItemRecusadoCancelaOCupomEOCaixaSegue)
{
    const simecf::Estado antes = caixa.Impressora();
    const QString cupom = QString::number(antes.coo + 1).rightJustified(6, u'0');
    caixa.AlteraImpressora([](simecf::Estado& e) {
        e.falhas.append({QStringLiteral("Bematech_FI_VendeItem"), 1, 1, QStringLiteral("recusa"), -1});
    });
    caixa.mensagens.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro)
        .Expect(QStringLiteral("A importação foi cancelada: o cupom %1 foi cancelado.").arg(cupom), mtAlerta);
    EXPECT_EQ(ImportaPeloMenu(), QString()) << caixa.Diagnostico();
    caixa.mensagens.VerifyAndClear();

    EXPECT_EQ(terminos, 0) << "the till goes on";
    ASSERT_NO_FATAL_FAILURE(ConfereCaixaLivre(caixa));
    const QString ccf = CcfCancelado(caixa.Impressora(), antes.coo + 1);
    EXPECT_FALSE(ccf.isEmpty()) << caixa.Impressora().Papel().join(u'\n').toStdString();
    EXPECT_EQ(LinhaDoCupom(caixa, cupom), QStringList{cupom + QStringLiteral(" S ") + ccf});
}

// The database file made unwritable while the till runs (as chattr +i leaves it): the first
// item cannot be recorded, so the import is refused with that cause and its coupon cancelled
// on the printer, noted first; the till goes on. Once the file is writable again the coupon is
// recorded cancelled, with the CCF its paper shows, by the next code typed or by the next
// start, and the operator is told.
TEST_F(ImportaOrcamentoPorTeclas, BancoSemGravacaoCancelaOCupomEGravaNaVolta)
{
    for (const bool reinicia : {false, true}) {
        SCOPED_TRACE(reinicia ? "gravado no próximo início" : "gravado com o caixa rodando");
        if (reinicia) {
            caixa.Fecha(kAgora);
            ASSERT_NO_FATAL_FAILURE(caixa.Abre());
        }
        const simecf::Estado antes = caixa.Impressora();
        const QString cupom = QString::number(antes.coo + 1).rightJustified(6, u'0');
        {
            ArquivoImutavel imutavel(caixa.pasta.Path(QStringLiteral("VORPANE.FDB")));
            if (!imutavel.Ok())
                GTEST_SKIP() << "this file system or user cannot make a file immutable";
            caixa.mensagens
                .ExpectMatching(QStringLiteral("^Erro ao Efetuar Venda:[\\s\\S]*gravação do ítem:001"), mtErro)
                .ExpectMatching(QStringLiteral("^A importação foi cancelada\\.\\rO cupom %1 foi cancelado na "
                                               "impressora, mas o banco de dados não aceitou gravar o cancelamento")
                                    .arg(cupom),
                                mtErro);
            EXPECT_EQ(ImportaPeloMenu(), QString()) << caixa.Diagnostico();
            caixa.mensagens.VerifyAndClear();
            EXPECT_EQ(terminos, 0) << "the till goes on";
            ASSERT_NO_FATAL_FAILURE(ConfereCaixaLivre(caixa));
            if (reinicia)
                caixa.Fecha(kAgora);
        }
        const QString ccf = CcfCancelado(caixa.Impressora(), antes.coo + 1);
        ASSERT_FALSE(ccf.isEmpty()) << caixa.Impressora().Papel().join(u'\n').toStdString();
        EXPECT_TRUE(LinhaDoCupom(caixa, cupom).isEmpty()) << "nothing recorded while the file refused writes";
        const QString gravado =
            QStringLiteral("O cancelamento do cupom %1, feito pela impressora, foi gravado no banco de dados.")
                .arg(cupom);
        if (reinicia) {
            caixa.mensagens.Expect(gravado, mtInformacao);
            ASSERT_NO_FATAL_FAILURE(caixa.Abre());
            caixa.mensagens.VerifyAndClear();
        } else {
            // The item typed as ever, its discount's Enter taken by the message: it is sold.
            EXPECT_EQ(CaixaTeclas::VendeComAviso(QStringLiteral("000010")), gravado);
            ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
            ASSERT_TRUE(caixa.Encerra(QStringLiteral("50"))) << caixa.Diagnostico();
        }
        EXPECT_EQ(LinhaDoCupom(caixa, cupom), QStringList{cupom + QStringLiteral(" S ") + ccf});
        EXPECT_EQ(terminos, 0);
    }
}

// A coupon a stop left open: the start cancels it on paper and in the books and, the shop
// importing quotes and orders, asks for the restart, an orderly end (exit code 0); the restart
// finds nothing left to end for and sells.
TEST_F(ImportaOrcamentoPorTeclas, CupomDeixadoAbertoReiniciaUmaVezSemFalha)
{
    const simecf::Estado antes = caixa.Impressora();
    const QString cupom = QString::number(antes.coo + 1).rightJustified(6, u'0');
    caixa.Vende(QStringLiteral("000010"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ReabreComCupomAberto(caixa, cupom);
    caixa.mensagens.Expect(QStringLiteral("O ECF será reiniciado."), mtInformacao);
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    caixa.mensagens.VerifyAndClear();
    EXPECT_EQ(terminos, 1);
    EXPECT_FALSE(porFalha) << "the restart asked for is an orderly end: exit code 0";
    const QString ccf = CcfCancelado(caixa.Impressora(), antes.coo + 1);
    ASSERT_FALSE(ccf.isEmpty()) << caixa.Impressora().Papel().join(u'\n').toStdString();
    EXPECT_EQ(LinhaDoCupom(caixa, cupom), QStringList{cupom + QStringLiteral(" S ") + ccf});

    caixa.Fecha(kAgora);
    terminos = 0;
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    EXPECT_EQ(terminos, 0) << "nothing of that coupon is left to end for";
    caixa.Vende(QStringLiteral("000010"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    EXPECT_TRUE(caixa.Encerra(QStringLiteral("50"))) << caixa.Diagnostico();
}

// The printer refuses the second item and then the cancellation of the import's coupon: the
// program ends as ever, asking for the restart. That restart cancels the coupon and, the run
// before having ended for it already, goes on selling: no second end for the same coupon.
TEST_F(ImportaOrcamentoPorTeclas, ReinicioPedidoPeloCupomNaoEncerraDeNovo)
{
    const simecf::Estado antes = caixa.Impressora();
    const QString cupom = QString::number(antes.coo + 1).rightJustified(6, u'0');
    caixa.AlteraImpressora([](simecf::Estado& e) {
        e.falhas.append({QStringLiteral("Bematech_FI_VendeItem"), 1, 1, QStringLiteral("recusa"), -1});
        e.falhas.append({QStringLiteral("Bematech_FI_CancelaCupom"), 0, 1, QStringLiteral("recusa"), -1});
    });
    caixa.mensagens.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro)
        .ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro)
        .Expect(QStringLiteral("A importação será cancelada. Favor reiniciar o ECF !"), mtAlerta);
    EXPECT_EQ(ImportaPeloMenu(), QString()) << caixa.Diagnostico();
    caixa.mensagens.VerifyAndClear();
    ASSERT_EQ(terminos, 1);
    EXPECT_TRUE(porFalha);
    ASSERT_TRUE(caixa.Impressora().cupom.has_value()) << "left open for the restart";

    terminos = 0;
    ReabreComCupomAberto(caixa, cupom);
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    caixa.mensagens.VerifyAndClear();
    EXPECT_EQ(terminos, 0) << "the run before already ended for this coupon";
    const QString ccf = CcfCancelado(caixa.Impressora(), antes.coo + 1);
    ASSERT_FALSE(ccf.isEmpty()) << caixa.Impressora().Papel().join(u'\n').toStdString();
    EXPECT_EQ(LinhaDoCupom(caixa, cupom), QStringList{cupom + QStringLiteral(" S ") + ccf});
    caixa.Vende(QStringLiteral("000010"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    EXPECT_TRUE(caixa.Encerra(QStringLiteral("50"))) << caixa.Diagnostico();
}

} // namespace
