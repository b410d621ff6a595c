// Two tills on one server database, each with its own printer, each selling a coffee and
// taking a supply of its own amount, at minutes of their own: each till's payment-means
// report from the fiscal menu shows its own supply on its paper, not the shop's sum. The
// supply table names no till; the document each printer issued for its supply does.
#include "CaixaTeclas.h"

#include "core/controle/Dialogos.h"
#include "fiscal/forms/InfDadosRelGerenc.h"
#include "fiscal/forms/MenuFiscal.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/ServidorPrivado.h"
#include "harness/ServidorTeste.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

const QString kDia = kAgora.date().toString(QStringLiteral("dd/MM/yyyy"));

// A coffee (17,90) sold and paid with 50,00, then a supply of `valor` from the functions menu.
void VendeESupre(CaixaTeclas& caixa, const char* valor)
{
    caixa.Vende(QStringLiteral("000010"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("50"))) << caixa.Diagnostico();
    QStringList abertos;
    ModalDriver driver;
    EsperaOperacoesCaixa(driver, {{"BtSuprimento", valor}}, abertos);
    ASSERT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
    EXPECT_TRUE(driver.Finish()) << caixa.Diagnostico();
    EXPECT_TRUE(abertos.isEmpty()) << abertos.join(u',').toStdString();
}

// The day's payment-means report from the fiscal menu; its supply lines as the paper has them.
QStringList SuprimentosDoRelatorio(CaixaTeclas& caixa)
{
    RegistraDialogosFiscais();
    ModalDriver driver;
    driver.Expect<TFMenuFiscal>([](TFMenuFiscal* m) {
        FindControl<QPushButton>(m, QStringLiteral("BtMeiosPgto"))->click();
        if (m->isVisible())
            QTest::keyClick(KeyTarget(m), Qt::Key_Escape);
    });
    driver.Expect<TFInfDadosRelGerenc>([](TFInfDadosRelGerenc* d) {
        d->DataIni->setText(kDia);
        d->DataFim->setText(kDia);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    Dialogos::MenuFiscal.Abre();
    EXPECT_TRUE(driver.Finish()) << caixa.Diagnostico();
    const simecf::Estado e = caixa.Impressora();
    QStringList linhas;
    for (const simecf::Documento& d : e.documentos)
        if (d.tipo == u"RG")
            for (const QString& linha : d.linhas)
                if (linha.contains(QStringLiteral("Não Fiscal")) || linha.contains(QStringLiteral("valor da loja")))
                    linhas << linha.simplified();
    return linhas;
}

} // namespace

TEST(MeiosPagamentoCaixas, CadaCaixaMostraOSeuSuprimento)
{
    VORPANE_EXIGE_SERVIDOR();
    sql::teste::ServidorPrivado servidor;
    ASSERT_TRUE(servidor.Iniciado()) << servidor.Falha().toStdString();
    sql::ParametrosConexao p;
    {
        CaixaTeclas caixa;
        ASSERT_NO_FATAL_FAILURE(AbreCaixaNoServidor(servidor, caixa, p));
        ASSERT_NO_FATAL_FAILURE(VendeESupre(caixa, "100,00"));
    }
    {
        CaixaTeclas caixa;
        ASSERT_NO_FATAL_FAILURE(PreparaCaixaServidor(caixa.pasta, QStringLiteral("02"), p));
        caixa.Fecha(kAgora.addSecs(600));
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
        ASSERT_NO_FATAL_FAILURE(VendeESupre(caixa, "30,00"));
        EXPECT_EQ(SuprimentosDoRelatorio(caixa).join(u'|').toStdString(), "Dinheiro Não Fiscal 30,00 15/03/24 47,90")
            << "till 02";
    }
    // Till 01 again, its printer the same one (its folder made anew).
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(PreparaCaixaServidor(caixa.pasta, QStringLiteral("01"), p));
    caixa.Fecha(kAgora.addSecs(1200));
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    EXPECT_EQ(SuprimentosDoRelatorio(caixa).join(u'|').toStdString(), "Dinheiro Não Fiscal 100,00 15/03/24 117,90")
        << "till 01";
}
