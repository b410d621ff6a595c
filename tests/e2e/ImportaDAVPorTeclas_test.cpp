// DAV files of the sale-aid system imported on the whole till (F9 on the free sale screen,
// then the functions menu's button; the file picked in its list): the item-sale thread
// sells the items on the Bematech stand-in, F11, cash and F12 close the sale, and what the
// file brought follows the coupon: the DAV numbers in its footer, the voucher and the
// report, the DAVs' text rows; the file itself is gone.
#include "CaixaTeclas.h"

#include "../fiscal/LinhasDAV.h"
#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Conexao.h"
#include "fiscal/forms/ListaArquivosDAV.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "platform/WinIniFile.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <gtest/gtest.h>

using namespace e2e;
using namespace linhasdav;

namespace {

class ImportaDAVPorTeclas : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            auto con = ConexaoEm(caixa.pasta);
            con->ExecutaDireto(QStringLiteral(
                "UPDATE ParamEcf SET ImpDocAuxVenda = 'S', ExigeImportacaoDav = 'S', ImpMSGDocAux = 'S'"));
        }
        plataforma::WinIniFile(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
            .WriteString(QStringLiteral("IMPORTACAO"), QStringLiteral("PATHDOCAUXVENDA"), Pasta());
        ASSERT_TRUE(QDir().mkpath(Pasta()));
        RegistraDialogosDAV();
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    }
    QString Pasta() const { return caixa.pasta.Path(QStringLiteral("dav")); }
    QString Grava(const QString& nome, const QStringList& linhas) const
    {
        const QString caminho = Pasta() + u'/' + nome;
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Arquivo(linhas));
        return caminho;
    }
    // F9, the only file of the list chosen with Enter; the thread then sells its items.
    QString ImportaPorF9()
    {
        QString aberto;
        ModalDriver driver;
        driver.Expect<TFListaArquivosDAV>([&](TFListaArquivosDAV* lista) {
            lista->ListArquivos->setCurrentRow(0);
            lista->ListArquivos->setFocus();
            QTest::keyClick(lista->ListArquivos, Qt::Key_Return);
            if (lista->isVisible()) {
                aberto = QStringLiteral("DAV list still open");
                lista->reject();
            }
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        if (!driver.Finish() && aberto.isEmpty())
            aberto = QStringLiteral("the DAV list never opened");
        return aberto;
    }

    // The functions menu's "Doc. Aux. &Venda" pressed by keys, then the same list.
    QString ImportaPeloMenu()
    {
        QString aberto;
        ModalDriver driver;
        EsperaBotaoMenu(driver, QStringLiteral("BtImpTxtAux"), aberto);
        driver.Expect<TFListaArquivosDAV>([&](TFListaArquivosDAV* lista) {
            lista->ListArquivos->setCurrentRow(0);
            QTest::keyClick(lista->ListArquivos, Qt::Key_Return);
        });
        if (!AbreMenuFuncoes(caixa.pdv.get()))
            return QStringLiteral("the sale screen is not active");
        if (!driver.Finish() && aberto.isEmpty())
            aberto = QStringLiteral("a step did not act");
        return aberto;
    }

    CaixaTeclas caixa;
};

} // namespace

TEST_F(ImportaDAVPorTeclas, F9EMenuVendemODavComVinculadoERelatorioAposOCupom)
{
    Orc orc;
    orc.cliente = QStringLiteral("00000002");
    const QString arquivo = Grava(
        QStringLiteral("Dav77.txt"),
        {Cabecalho(), orc.Linha(), Item(QStringLiteral("000001"), 1000, 10000), Pag(QStringLiteral("01"), 1000),
         Vinc(1, QStringLiteral("01"), 1000), LinhaVinc(QStringLiteral("VIA DO CLIENTE")),
         Rel(1, QStringLiteral("ENTREGA AMANHA")), Dav(QStringLiteral("77"), 1000), Dav(QStringLiteral("78"), 0)});
    const simecf::Estado antes = caixa.Impressora();
    EXPECT_EQ(ImportaPorF9(), QString()) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    EXPECT_FALSE(QFile::exists(arquivo));
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("10,00")));

    const simecf::Estado depois = caixa.Impressora();
    QStringList tipos;
    for (qsizetype i = antes.documentos.size(); i < depois.documentos.size(); ++i)
        tipos << depois.documentos.at(i).tipo;
    EXPECT_EQ(tipos, (QStringList{"CF", "CDC", "RG"})) << caixa.Diagnostico();
    EXPECT_EQ(depois.grg, antes.grg + 1);
    EXPECT_EQ(depois.cdc, antes.cdc + 1);
    const QStringList papel = depois.Papel().mid(antes.Papel().size());
    EXPECT_EQ(papel.filter(QStringLiteral("DAVs 0000000077, 0000000078")).size(), 1) << papel.join(u'\n').toStdString();
    EXPECT_EQ(papel.filter(QStringLiteral("VIA DO CLIENTE")).size(), 1) << papel.join(u'\n').toStdString();
    EXPECT_EQ(papel.filter(QStringLiteral("ENTREGA AMANHA")).size(), 1) << papel.join(u'\n').toStdString();
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select coddav, totaldav from davtxt order by coddav")),
                      {QStringLiteral("CODDAV"), QStringLiteral("TOTALDAV")}),
              (QStringList{QStringLiteral("00000077 10"), QStringLiteral("00000078 0")}));

    // The next sale from the functions menu.
    const QString outro =
        Grava(QStringLiteral("dav80.TXT"),
              {Cabecalho(), orc.Linha(), Item(QStringLiteral("000001"), 2000, 2500), Dav(QStringLiteral("80"), 500)});
    EXPECT_EQ(ImportaPeloMenu(), QString()) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    EXPECT_FALSE(QFile::exists(outro));
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("5,00")));
    const QStringList segundo = caixa.Impressora().Papel().mid(depois.Papel().size());
    EXPECT_EQ(segundo.filter(QStringLiteral("DAVs 0000000080")).size(), 1) << segundo.join(u'\n').toStdString();
}
