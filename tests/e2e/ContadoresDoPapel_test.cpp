// The counters and dates the till stores for its documents are the printer's, read after it
// printed them: each coupon's CCF as its paper shows it, and the supply's date and time as
// the printer stamped it (its clock minutes apart from the till's).
#include "CaixaTeclas.h"

#include "closing/caixa/forms/SangSupr.h"
#include "closing/operador/forms/FunEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// The CCF line the printer printed under the document of `coo`.
QString CcfNoPapel(const simecf::Estado& e, int coo)
{
    for (const simecf::Documento& d : e.documentos)
        if (d.coo == coo)
            for (const QString& l : d.linhas)
                if (l.startsWith(QStringLiteral("CCF:")))
                    return l.mid(4).trimmed();
    return {};
}

// The date and time heading the document of `coo` on the paper: "dd/MM/yyyy hh:mm:ss".
QString CabecalhoNoPapel(const simecf::Estado& e, int coo)
{
    for (const simecf::Documento& d : e.documentos)
        if (d.coo == coo && !d.linhas.isEmpty())
            return d.linhas.first().left(19);
    return {};
}

} // namespace

TEST(ContadoresDoPapel, CcfDeCadaCupomEDataEHoraDoSuprimentoSaoOsDaImpressora)
{
    CaixaTeclas caixa;
    caixa.AlteraImpressora([](simecf::Estado& e) {
        e.relogio.fixo = kAgora.addSecs(7 * 60 + 30);
        e.ccf = 40; // a printer that sold before this till
    });
    TrocaParaImpressora(caixa.pasta, caixa.Impressora(), QStringLiteral("BEMATECH"), QStringLiteral("MP25-FI"));
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());

    for (int cupom = 0; cupom < 2; ++cupom) {
        ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("7891000000021")));
        ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
        ASSERT_TRUE(caixa.Encerra(QStringLiteral("10")));
    }
    const simecf::Estado vendido = caixa.Impressora();
    QStringList esperado;
    for (const simecf::Documento& d : vendido.documentos)
        if (d.tipo == QLatin1String("CF"))
            esperado
                << QStringLiteral("%1 %2").arg(d.coo, 6, 10, QLatin1Char('0')).arg(CcfNoPapel(vendido, d.coo).toInt());
    ASSERT_EQ(esperado.size(), 2) << esperado.join(u'|').toStdString();
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from Encerra order by Cupom")), {"CUPOM", "CCF"}),
              esperado);

    ModalDriver driver;
    // The supply leaves the functions menu open for the next function: Esc closes it.
    driver.Expect<TFFunEcf>([](TFFunEcf* menu) {
        auto* botao = FindControl<QPushButton>(menu, QStringLiteral("BtSuprimento"));
        botao->setFocus();
        QTest::keyClick(botao, Qt::Key_Space);
        QTest::keyClick(KeyTarget(menu), Qt::Key_Escape);
    });
    driver.Expect<TFSangSupr>([](TFSangSupr* d) {
        QTest::keyClicks(FindControl<TNumEdit>(d, QStringLiteral("Valor")), QStringLiteral("10,00"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    ASSERT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
    ASSERT_TRUE(AgiuELiberou(driver, QString(), caixa.pdv.get())) << caixa.Diagnostico();

    const simecf::Estado depois = caixa.Impressora();
    ASSERT_EQ(depois.documentos.last().tipo, QStringLiteral("CNF"));
    const QString papel = CabecalhoNoPapel(depois, depois.coo);
    EXPECT_EQ(papel, QStringLiteral("15/03/2024 10:07:30")) << "the printer's clock, not the till's";
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select COO, Denominacao, DataFinalEmissao, HoraFinalEmissao "
                                                    "from demaisdocumentosecf")),
                      {"COO", "DENOMINACAO", "DATAFINALEMISSAO", "HORAFINALEMISSAO"}),
              QStringList{QStringLiteral("%1 CN %2").arg(depois.coo).arg(papel)});
}
