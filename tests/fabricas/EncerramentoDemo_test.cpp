// A whole sale closed through the closing screen on the demo base folder: the SQL data
// module on the embedded demo database, the real item-sale thread, the demonstration
// printer; items of 100,00, a 10 % final discount, cash 150,00, change 60,00, F12. Every
// wait is bounded.
#include "TelaVendaDemo.h"
#include "closing/encerramento/forms/DescAcre.h"
#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/operador/forms/Senha.h"
#include "closing/pagamentos/forms/EncDinheiro.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "core/tela/forms/InformaClienteCat52.h"
#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Campo.h"
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"
#include "fabricas/Fabricas.h"
#include "harness/DemoBaseFolder.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "platform/WinIniFile.h"
#include "standins/servidorhttp/ServidorHttp.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Runs a sale of 100,00 through the real closing screen and then compares what the screens, the
// local database and the export file say about it. Both tests share one routine that sells, closes
// and checks; they differ in what they prepare before it and examine after it. One compares the
// printer's coupon counter, kept in the ini file, and the exported text; the other watches a local
// proxy that stays silent. Ini values have to be written before the program is opened, while
// settings changed in memory go in between the opening and the sale.
QString NumeroCupomDemo(const TempBaseFolder& pasta)
{
    return plataforma::WinIniFile(pasta.Path(QStringLiteral("VorpaneECF.Ini")))
        .ReadString(QStringLiteral("DEMO"), QStringLiteral("NUMEROCUPOM"));
}

// Adds just the shared sale to the logged-in sale screen, so that both tests close the same
// amounts and their extra checks can rely on them.
class EncerramentoDemo : public TelaVendaLogada {
protected:
    // Needs Abre() to have run, since it works on the open sale screen. A fatal ASSERT inside it
    // returns from this routine alone, and the calling test carries on with its next line.
    void FechaCemReais();
};

// Sells items of 100,00, closes with F11, F10 "10" "%", F3 cash 150,00 and F12, and checks
// what every printer must leave: the coupon closed and recorded, the sale screen free.
void EncerramentoDemo::FechaCemReais()
{
    // Quantities and codes chosen to make a round total: 4 x 8,49 + 4 x 6,99 + 1 x 3,79 + 3 x 9,90
    // + 1 x 4,59 = 100,00. A price change in the demo data breaks this sum and the amounts derived
    // from it below.
    Vende({{4, QStringLiteral("000002")},
           {4, QStringLiteral("000003")},
           {1, QStringLiteral("000004")},
           {3, QStringLiteral("000005")},
           {1, QStringLiteral("000007")}});
    EXPECT_EQ(FindControl<QLabel>(pdv.get(), QStringLiteral("LbTotalVenda"))->text(), QStringLiteral("100,00"));

    // Declared outside the handler because the list is compared after the closing screen has gone.
    QStringList paineis;
    ModalDriver driver;
    // All three handlers are registered before F11 is sent, so a screen finds its script waiting
    // when it opens. F10 and F3 open further windows from inside this handler; their own handlers
    // have finished by the time the labels are read.
    driver.Expect<TFPdvEnc>([&](TFPdvEnc* tela) {
        for (QPushButton* p : tela->findChildren<QPushButton*>())
            if (p->objectName().startsWith(QLatin1String("Panel")) && p->isVisible())
                paineis << p->objectName();
        QTest::keyClick(KeyTarget(tela), Qt::Key_F10);
        EXPECT_EQ(FindControl<QLabel>(tela, QStringLiteral("LbDescAcreFin"))->text(), QStringLiteral("10,00"));
        // 100,00 less 10 % leaves 90,00 to pay; the 150,00 in cash then gives 150,00 - 90,00 =
        // 60,00 of change.
        EXPECT_EQ(FindControl<QLabel>(tela, QStringLiteral("LbValorRestante"))->text(), QStringLiteral("90,00"));
        QTest::keyClick(KeyTarget(tela), Qt::Key_F3);
        EXPECT_EQ(FindControl<QLabel>(tela, QStringLiteral("LbTroco"))->text(), QStringLiteral("60,00"));
        QTest::keyClick(KeyTarget(tela), Qt::Key_F12);
    });
    driver.Expect<TFDescAcre>([](TFDescAcre* d) {
        QTest::keyClicks(FindControl<QLineEdit>(d, QStringLiteral("VlrDescAcre")), QStringLiteral("10%"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    driver.Expect<TFEncDinheiro>([](TFEncDinheiro* d) {
        QTest::keyClicks(FindControl<TNumEdit>(d, QStringLiteral("EdtDinheiro")), QStringLiteral("150"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    // The checks below describe a finished sale, so they make sense only if the scripted windows
    // have been dealt with.
    ASSERT_TRUE(driver.Finish());

    EXPECT_EQ(paineis, (QStringList{"PanelDinheiro", "PanelCheque", "PanelReceber", "PanelConvenio", "PanelTicket",
                                    "PanelCartao", "PanelFinanceira", "PanelCredito"}))
        << "the means the printer holds payment forms for, in slot order";
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(FindControl<QLabel>(pdv.get(), QStringLiteral("LbInforma"))->text(), QStringLiteral("Caixa Livre!"));
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0);
    // Fatal, because the next line dereferences the record.
    ASSERT_NE(ImpressoraFiscal()->Encerramento(), nullptr);
    EXPECT_EQ(ImpressoraFiscal()->Encerramento()->GetVlrDinheiro(), 0.0) << "a new closing record for the next sale";

    sql::Consulta encerra(*DmPdvFisc()->RetornaConexaoLocal(),
                          QStringLiteral("select Cupom, VLRDINHEIRO, VLRTROCO, VLRDESCONTO from Encerra"));
    encerra.Abre();
    // Fatal for the same reason: the fields are read from this single row. VLRDINHEIRO holds the
    // 150,00 handed over, not the 90,00 that stays in the drawer.
    ASSERT_EQ(encerra.NumLinhas(), 1);
    EXPECT_EQ(encerra.CampoPorNome("VLRDINHEIRO").Double(), 150.0);
    EXPECT_EQ(encerra.CampoPorNome("VLRTROCO").Double(), 60.0);
    EXPECT_EQ(encerra.CampoPorNome("VLRDESCONTO").Double(), 10.0);

    // The sale's own order (the demo data holds a customer's history orders too).
    sql::Consulta itens(*DmPdvFisc()->RetornaConexaoLocal(),
                        QStringLiteral("select CodProd from PedidoI where CodPedido = :PCodPedido"));
    // The order's key is the till's code followed by the coupon number, so the closing row read
    // above must still be at hand here.
    itens.DefineTexto(QStringLiteral("PCodPedido"),
                      ParamsEcf()->LocalConfig.PDV + encerra.CampoPorNome("Cupom").Texto());
    itens.Abre();
    // One row per item line, not per unit: the sale has 13 units in 5 lines.
    EXPECT_EQ(itens.NumLinhas(), 5) << "the order's rows";
    sql::Consulta caixa(*DmPdvFisc()->RetornaConexaoLocal(), QStringLiteral("select DC, ValorMov from Movimen"));
    caixa.Abre();
    // The cash movement is a single net entry, 150,00 - 60,00 = 90,00, rather than one entry in
    // and another out.
    ASSERT_EQ(caixa.NumLinhas(), 1);
    EXPECT_EQ(caixa.CampoPorNome("DC").Texto(), QStringLiteral("C"));
    EXPECT_EQ(caixa.CampoPorNome("ValorMov").Double(), 90.0) << "cash less change";
}

TEST_F(EncerramentoDemo, ImpressoraDeDemonstracao)
{
    MessageScript script;
    Abre();
    // The export is directed into a subfolder of the test's own base folder, so the single file
    // found there afterwards comes from this sale.
    ParamsEcf()->ParamEcf.PathCupomEmit = pasta.Path(QStringLiteral("exporta"));
    ParamsEcf()->ParamEcf.TipoGerCupomEmit = 0;
    QDir().mkpath(pasta.Path(QStringLiteral("exporta")));
    // Read before the sale because closing it moves the counter on by one. Text that is not a
    // number would convert to 0.
    const QString cupomAntes = NumeroCupomDemo(pasta);
    FechaCemReais();
    const QStringList arquivos = QDir(pasta.Path(QStringLiteral("exporta"))).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    QFile exportado(pasta.Path(QStringLiteral("exporta/") + arquivos[0]));
    // Opened without text translation, so the CR LF line ends take part in the comparison.
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    // Header: today; sale: the printer's movement date; then the amounts, the discount of
    // 10,00, cash 150,00 and change 60,00, and one record per item.
    const QDate hoje = Relogio().Hoje();
    // Amounts are written in cents with no separator: 150,00 appears as 15000 and the unit price
    // 8,49 as 849. Both dates are filled in by one call, %1 with a four-digit year and %2 with a
    // two-digit one.
    const QString esperado =
        QStringLiteral("0ZUV INFORMATICAARQUIVO DE EXPORTACAO DE VENDAS DO PDV FISCAL (VORPANE)%1\r\n"
                       "1N0000000002%2      000001000000000000000000000000000000    000000000                          "
                       "                                    000015000000000000000000000                                "
                       "                                                    000000000000006000                         "
                       "                         00000000                                 000000\r\n"
                       "300000200100000200000400000000849000000000N000000000P12007891000000021\r\n"
                       "300000200200000300000400000000699000000000N000000000P17007891000000038\r\n"
                       "300000200300000400000100000000379000000000N000000000P   F7891000000045\r\n"
                       "300000200400000500000300000000990000000000N000000000P   F7891000000052\r\n"
                       "300000200500000700000100000000459000000000N000000000P   I7891000000076\r\n")
            .arg(hoje.toString(QStringLiteral("ddMMyyyy")), hoje.toString(QStringLiteral("ddMMyy")));
    EXPECT_EQ(arquivos[0], QStringLiteral("0001000002.TXT"));
    EXPECT_EQ(exportado.readAll(), esperado.toLatin1());
    EXPECT_EQ(NumeroCupomDemo(pasta).toInt(), cupomAntes.toInt() + 1);
}

// With the synchronisation on, the closed sale tells the order service once, through the
// proxy the settings name; the closing is over while the proxy still keeps the post unanswered.
TEST_F(EncerramentoDemo, VendaFechadaAvisaOServicoSemEsperar)
{
    MessageScript script;
    httpsim::ServidorHttp proxy;
    // Scripted before the program opens, so the post is left unanswered whenever it arrives.
    proxy.Roteiro({httpsim::Resposta::Silencio});
    {
        // Written before Abre() so that the start-up finds the values; the inner block ends the
        // ini object before the program opens the same file.
        plataforma::WinIniFile ini(pasta.Path(QStringLiteral("VorpaneECF.Ini")));
        const QString secao = QStringLiteral("PROJETO_TIM");
        ini.WriteString(secao, QStringLiteral("PROXY"), QStringLiteral("127.0.0.1"));
        ini.WriteInteger(secao, QStringLiteral("PORTAPROXY"), proxy.Porta());
        // The service's port is not the proxy's, so a request that turns up at the proxy got there
        // through the proxy settings.
        ini.WriteString(secao, QStringLiteral("SOAP"),
                        QStringLiteral("http://127.0.0.1:%1/soap/INotificacaoTIM").arg(httpsim::PortaFechada()));
    }
    Abre();
    // The ParamEcf row's "S", set after the start-up's check of the branch register.
    ParamsEcf()->ParamEcf.SincronizarVenda = true;
    FechaCemReais();
    // Checked as soon as the closing returns: a client that had waited for the answer and given up
    // would already be counted here.
    EXPECT_EQ(proxy.Desistencias(), 0u) << "the closing did not wait for the post";
    // The post travels independently of the closing, so it may not have arrived yet and needs this
    // wait before the requests are counted.
    ASSERT_TRUE(proxy.AguardaRequisicoes(1));
    const std::vector<httpsim::RequisicaoHttp> recebidas = proxy.Requisicoes();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_TRUE(recebidas[0].corpo.contains("<VFEmpresa xsi:type=\"xsd:string\">DEFAULT</VFEmpresa>"));
}

} // namespace
