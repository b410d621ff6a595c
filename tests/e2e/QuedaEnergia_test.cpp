// The printer's power failing during a sale by keys, on an item's command and on the coupon
// close: the operator is told once, nothing half-written is kept, and once the power is back
// the same sale goes on and the coupon ends once on paper and once in the database. A printer
// gone silent is named as such.
#include "CaixaTeclas.h"

#include "closing/encerramento/forms/PdvEnc.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

const QString kDesligada = QStringLiteral("Impressora desligada ou cabo de comunicação desconectado!");
const QString kEstoque =
    QStringLiteral("select CodProd, Estoque from CompProd where CodProd in ('000002', '000010') order by CodProd");

// The power fails on the command's next call and stays off until Liga.
void Desliga(const CaixaTeclas& caixa, const char* comando)
{
    caixa.AlteraImpressora([&](simecf::Estado& e) {
        e.falhas.append({QLatin1String(comando), 0, 1, QStringLiteral("desliga"), -1});
    });
}

void Liga(const CaixaTeclas& caixa)
{
    caixa.AlteraImpressora([](simecf::Estado& e) { e.desligada = false; });
}

int CuponsFiscais(const simecf::Estado& e)
{
    int n = 0;
    for (const simecf::Documento& d : e.documentos)
        n += d.tipo == QLatin1String("CF");
    return n;
}

// The till open, the printer's state before the sale in `antes`, feijão sold as item 1.
void AbreEVendeFeijao(CaixaTeclas& caixa, simecf::Estado& antes)
{
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    antes = caixa.Impressora();
    caixa.Vende(QStringLiteral("7891000000021"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
}

// One coupon of feijão and café on paper, in the database and in the grand total.
void ConfereCupomUnico(const CaixaTeclas& caixa, const simecf::Estado& antes)
{
    const simecf::Estado e = caixa.Impressora();
    EXPECT_EQ(CuponsFiscais(e), 1);
    EXPECT_EQ(e.coo, antes.coo + 1);
    EXPECT_EQ(e.grandeTotal, antes.grandeTotal + 849 + 1790);
    EXPECT_EQ(e.Papel().filter(QStringLiteral("000010 CAFÉ")).size(), 1);
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from Encerra")), {"CUPOM", "FLAG", "CANCELADO"}),
              QStringList{"000001 S N"});
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from VendPdv order by Item")),
                      {"ITEM", "CODPROD", "CANCELADO"}),
              (QStringList{"001 000002 N", "002 000010 N"}));
    EXPECT_EQ(Colunas(caixa.Consulta(kEstoque), {"CODPROD", "ESTOQUE"}), (QStringList{"000002 99", "000010 99"}));
    EXPECT_EQ(caixa.GTGuardado(), QString::number(e.grandeTotal).rightJustified(18, u'0'));
    EXPECT_EQ(caixa.Informacao().toStdString(), "Caixa Livre!");
}

} // namespace

TEST(QuedaEnergia, NoItemUmAvisoEOItemVendidoDeNovoQuandoAEnergiaVolta)
{
    CaixaTeclas caixa;
    simecf::Estado antes;
    ASSERT_NO_FATAL_FAILURE(AbreEVendeFeijao(caixa, antes));

    Desliga(caixa, "Bematech_FI_VendeItem");
    caixa.mensagens.Expect(kDesligada, mtErro);
    caixa.Vende(QStringLiteral("000010"));
    // The refused item leaves the queue and the screen waits for the next code.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ProcUnic()->Livre() && ColProdutos()->NumeroItens() == 1; }, kEsperaMs))
        << caixa.Diagnostico();
    caixa.mensagens.VerifyAndClear();
    EXPECT_EQ(ControlePDV()->GetIndiceItem(), 1);
    EXPECT_EQ(caixa.Consulta(QStringLiteral("select * from VendPdv")).size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), caixa.pdv->PrimeiroCampo());
    EXPECT_EQ(caixa.Informacao().toStdString(), "Realizando venda...");

    Liga(caixa);
    caixa.Vende(QStringLiteral("000010"));
    ASSERT_TRUE(caixa.EsperaItens(2)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("50")));
    ConfereCupomUnico(caixa, antes);
}

TEST(QuedaEnergia, NoFechamentoOCupomFicaAbertoEFechaUmaVezQuandoAEnergiaVolta)
{
    CaixaTeclas caixa;
    simecf::Estado antes;
    ASSERT_NO_FATAL_FAILURE(AbreEVendeFeijao(caixa, antes));
    caixa.Vende(QStringLiteral("000010"));
    ASSERT_TRUE(caixa.EsperaItens(2)) << caixa.Diagnostico();

    Desliga(caixa, "Bematech_FI_TerminaFechamentoCupom");
    caixa.mensagens.Expect(kDesligada, mtErro);
    bool abertaSemEnergia = false;
    bool cupomAbertoSemEnergia = false;
    QString statusSemEnergia;
    QString aberta;
    ModalDriver driver;
    driver.Expect<TFPdvEnc>([&](TFPdvEnc* tela) {
        DigitaDinheiro(tela, QStringLiteral("50"));
        QTest::keyClick(KeyTarget(tela), Qt::Key_F12);
        abertaSemEnergia = tela->isVisible();
        cupomAbertoSemEnergia = ControlePDV()->GetCupomAberto();
        statusSemEnergia = caixa.Informacao();
        caixa.mensagens.VerifyAndClear();
        EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from Encerra")), {"FLAG"}), QStringList{"N"});

        Liga(caixa);
        QTest::keyClick(KeyTarget(tela), Qt::Key_F12);
        if (tela->isVisible()) {
            aberta = QStringLiteral("closing screen still open, focus on %1").arg(KeyTarget(tela)->objectName());
            tela->reject();
        }
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    ASSERT_TRUE(driver.Finish()) << caixa.Diagnostico();
    EXPECT_TRUE(abertaSemEnergia) << "the closing screen must stay for F12 once the power is back";
    EXPECT_TRUE(cupomAbertoSemEnergia);
    EXPECT_EQ(statusSemEnergia.toStdString(), "Finalizando a venda...");
    EXPECT_TRUE(aberta.isEmpty()) << aberta.toStdString() << "\n" << caixa.Diagnostico();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return caixa.Informacao() == QStringLiteral("Caixa Livre!") && ProcUnic()->Livre(); }, kEsperaMs))
        << caixa.Diagnostico();
    ConfereCupomUnico(caixa, antes);
}

// A printer that stops answering mid-sale (every call unanswered, as a cable pulled out) is
// named as silent at the next item's identity check, not taken for another printer put in
// its place; once it answers again the same sale goes on.
TEST(QuedaEnergia, ImpressoraCaladaNoMeioDaVendaEDitaCaladaNaoTrocada)
{
    CaixaTeclas caixa;
    simecf::Estado antes;
    ASSERT_NO_FATAL_FAILURE(AbreEVendeFeijao(caixa, antes));

    caixa.AlteraImpressora([](simecf::Estado& e) {
        e.falhas.append({QStringLiteral("*"), 0, -1, QStringLiteral("semResposta"), -1});
    });
    // The driver's own report of the unanswered call, then the check's.
    caixa.mensagens.ExpectMatching(QStringLiteral("^Erro de comunicação"), mtErro);
    caixa.mensagens.Expect(QStringLiteral("A impressora fiscal não respondeu ao pedido do seu número de série.\r"
                                          "Verifique se ela está ligada e conectada ao computador e tente de novo."),
                           mtAlerta);
    CaixaTeclas::Digita(QStringLiteral("000010")); // refused: no discount box follows
    ASSERT_TRUE(QTest::qWaitFor([&] { return ProcUnic()->Livre(); }, kEsperaMs)) << caixa.Diagnostico();
    caixa.mensagens.VerifyAndClear();
    EXPECT_EQ(ColProdutos()->NumeroItens(), 1);
    EXPECT_EQ(caixa.Consulta(QStringLiteral("select * from VendPdv")).size(), 1);

    caixa.AlteraImpressora([](simecf::Estado& e) { e.falhas.clear(); });
    caixa.Vende(QStringLiteral("000010"));
    ASSERT_TRUE(caixa.EsperaItens(2)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("50")));
    ConfereCupomUnico(caixa, antes);
}
