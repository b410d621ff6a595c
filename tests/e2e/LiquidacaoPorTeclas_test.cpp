// Two late receivable documents of a demo customer settled from the functions menu by keys
// on the whole till: F12, "&Liquidação", the customer typed, "&OK", every row marked,
// "Li&quidar"; in the settlement F11 with a surcharge, F3 with the cash, F12. The documents,
// their movements and the cash posting must be in the database, the receipt and its voucher
// on the paper, and the till free again with every dialog closed.
#include "CaixaTeclas.h"
#include "LiquidacaoCortada.h"

#include "closing/encerramento/forms/DescAcre.h"
#include "closing/pagamentos/forms/EncDinheiro.h"
#include "closing/receber/forms/ConsultaReceber.h"
#include "closing/receber/forms/LiquidaReceber.h"
#include "core/config/Contexto.h"
#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Conexao.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// Documents 12/1 of 60,00 and 13/1 of 40,00 of customer 00000002, due 15 days before the
// till's day, at 2 % a month.
void SemeiaDocumentos(const TempBaseFolder& pasta)
{
    // CarenciaJuros is set to 0 so that interest counts from the due date. From 29.02.2024 to
    // 15.03.2024 is 15 days, half a month, so 2 % a month gives 1 %: 0,60 on the 60,00 and 0,40 on
    // the 40,00. The amounts expected in the test rest on these figures.
    auto con = ConexaoEm(pasta);
    con->ExecutaDireto(QStringLiteral("UPDATE ParaRec SET TaxaJuros = 2, CarenciaJuros = 0"));
    // Each literal fills the last two columns at once, the quoted CodDocto and the bare
    // ValorDocto, through the single %1.
    for (const char* documento : {"'12/1', 60", "'13/1', 40"})
        con->ExecutaDireto(QStringLiteral("INSERT INTO DocuRec (CodEmpresa, TipoDocto, CodCliente, Dt_Vencimento, "
                                          "Dt_Emissao, ValorPago, Situacao, CodDocto, ValorDocto) VALUES ('01', "
                                          "'FI', '00000002', '29.02.2024', '30.01.2024', 0, '1', %1)")
                               .arg(QLatin1String(documento)));
}

// The button is pressed through the keyboard, so it needs the focus first. When the press opens a
// modal dialog, the call comes back only after that dialog has closed.
void Aperta(QWidget* janela, const char* botao)
{
    auto* b = FindControl<QPushButton>(janela, QLatin1String(botao));
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

// Selecting the old content first makes the typed value replace it instead of adding to it. F4
// goes to the dialog's key target, which need not be the field.
void DigitaEmF4(QWidget* dialogo, const char* campo, const QString& valor)
{
    auto* edit = FindControl<QLineEdit>(dialogo, QLatin1String(campo));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, valor);
    QTest::keyClick(KeyTarget(dialogo), Qt::Key_F4);
}

} // namespace

TEST(LiquidacaoPorTeclas, DinheiroComAcrescimoQuitaOsDocumentosEImprimeORecibo)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(SemeiaDocumentos(caixa.pasta));
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    // Taken once the till is open, so that the counters and the paper compared at the end hold
    // only what the settlement printed.
    const simecf::Estado antes = caixa.Impressora();

    // The handlers fill these while the dialogs are up, and the checks read them afterwards. They
    // are declared before the driver because its handlers hold references to them.
    QString aberto;
    QStringList abertos;
    QString totais;
    ModalDriver driver;
    EsperaBotaoMenu(driver, QStringLiteral("BtReceber"), aberto);
    driver.Expect<TFConsultaReceber>([&](TFConsultaReceber* consulta) {
        auto* cliente = FindControl<QLineEdit>(consulta, QStringLiteral("CodCliente"));
        cliente->setFocus();
        QTest::keyClicks(cliente, QStringLiteral("2"));
        QTest::keyClick(cliente, Qt::Key_Return);
        Aperta(consulta, "BtOk");
        // Read here because the label goes with the dialog: 60,60 + 40,40 = 101,00, interest
        // included and the surcharge not yet.
        totais = FindControl<QLabel>(consulta, QStringLiteral("LbTotalComJuros"))->text();
        auto* todos = FindControl<QCheckBox>(consulta, QStringLiteral("CkSelecao"));
        todos->setFocus();
        QTest::keyClick(todos, Qt::Key_Space);
        Aperta(consulta, "BtLiquidar");
        // A dialog still up after its last key is noted by name and rejected, so the test fails
        // with a message instead of staying in the modal loop.
        if (consulta->isVisible()) {
            abertos << QStringLiteral("consultation");
            consulta->reject();
        }
    });
    driver.Expect<TFLiquidaReceber>([&](TFLiquidaReceber* liquidacao) {
        // The surcharge goes in before the cash, so that the amount due is already 101,00 + 10,00
        // = 111,00 when 111 is typed.
        QTest::keyClick(KeyTarget(liquidacao), Qt::Key_F11);
        QTest::keyClick(KeyTarget(liquidacao), Qt::Key_F3);
        QTest::keyClick(KeyTarget(liquidacao), Qt::Key_F12);
        if (liquidacao->isVisible()) {
            abertos << QStringLiteral("settlement");
            liquidacao->reject();
        }
    });
    driver.Expect<TFDescAcre>([](TFDescAcre* d) { DigitaEmF4(d, "VlrDescAcre", QStringLiteral("10")); });
    driver.Expect<TFEncDinheiro>([](TFEncDinheiro* d) { DigitaEmF4(d, "EdtDinheiro", QStringLiteral("111")); });
    // Opening the menu starts the whole chain, so every expected dialog is registered before it.
    ASSERT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
    EXPECT_TRUE(driver.Finish()) << caixa.Diagnostico();
    EXPECT_EQ(aberto, QString());
    EXPECT_EQ(abertos, QStringList()) << caixa.Diagnostico();
    EXPECT_EQ(totais, QStringLiteral("101,00"));

    // VALORPAGO takes the interest but not the surcharge, and SITUACAO goes from the seeded 1 to
    // 2.
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from DocuRec where CodCliente = '00000002' "
                                                    "order by CodDocto")),
                      {"CODDOCTO", "VALORPAGO", "SITUACAO"})
                  .join(u'|')
                  .toStdString(),
              "12/1 60,6 2|13/1 40,4 2");
    // The 10,00 surcharge is spread in proportion to the documents: 10 x 60,60 / 101 = 6 and 10 x
    // 40,40 / 101 = 4.
    EXPECT_EQ(
        Colunas(caixa.Consulta(QStringLiteral("select * from Movirec where CodCliente = '00000002' order by CodDocto")),
                {"CODDOCTO", "JUROSMULTA", "TIPOMOV"})
            .join(u'|')
            .toStdString(),
        "12/1 6 04|13/1 4 04");
    // One posting carries the whole 111; a second one would show after a bar.
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select * from Movimen where Historico starting with "
                                                    "'Recebimento ECF'")),
                      {"VALORMOV", "HISTORICO"})
                  .join(u'|')
                  .toStdString(),
              "111 Recebimento ECF - Cliente 00000002-COMÉRCIO EXEMPL")
        << "the history cut to its column's 50 characters";

    const simecf::Estado depois = caixa.Impressora();
    EXPECT_EQ(depois.gnf, antes.gnf + 2) << "the non-fiscal receipt and its linked voucher";
    EXPECT_EQ(depois.cdc, antes.cdc + 1) << "the receipt's linked voucher";
    const QString papel = depois.Papel().mid(antes.Papel().size()).join(u'\n');
    // Without blanks and line ends, a phrase matches wherever the receipt wraps it. Slashes are
    // not removed here, so 121 and 131 are how the paper itself gives 12/1 and 13/1.
    const QString corrido = QString(papel).remove(u' ').remove(u'\n');
    EXPECT_TRUE(corrido.contains(QStringLiteral("aimportanciadeR$111,00(CENTOEONZEREAIS)"))) << papel.toStdString();
    EXPECT_TRUE(corrido.contains(QStringLiteral("documento(s):-121-131."))) << papel.toStdString();
    // The wait keeps events running, since the till may show its free message only after the
    // dialogs close.
    EXPECT_TRUE(QTest::qWaitFor([&] { return caixa.Informacao() == QStringLiteral("Caixa Livre!"); }, kEsperaMs))
        << caixa.Diagnostico();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The printer refuses the receipt's voucher: the receipt printed, so the documents are paid and
// the cash book holds what the printer's day took in cash, at once.
TEST(LiquidacaoPorTeclas, VinculadoRecusadoGravaALiquidacao)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    // The connection is a temporary that lasts until the call returns, so the reference stays
    // valid throughout.
    VinculadoRecusadoGravaALiquidacao(caixa, *ConexaoEm(caixa.pasta));
}
