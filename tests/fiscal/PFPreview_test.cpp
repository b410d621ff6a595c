// The text reports' preview and their painting on the system printer, offscreen.
#include "fiscal/forms/PFPreview.h"

#include "core/config/Contexto.h"
#include "fiscal/PrintFast.h"
#include "fiscal/forms/RPFQReport.h"
#include "harness/BaseFolder.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGraphicsItem>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <gtest/gtest.h>

// Fits a font to a page and paints with it: the page count, the size kept in the report and the
// PDF on disk must agree.
TEST(PFPreview, PdfDe116ColunasPor60LinhasNoA4TemAFonteAjustada)
{
    TempBaseFolder pasta;
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(pasta.Path(QStringLiteral("relatorio.pdf")));
    impressora.setPageSize(QPageSize(QPageSize::A4));
    TRelatorioTexto r;
    for (int i = 0; i < 130; ++i)
        r.linhas << QString(116, QLatin1Char('x'));
    // One above the 60 in the test's name; 130 lines still take three pages (61 + 61 + 8).
    r.linhasPagina = 61;
    r.largura = 116;
    const int fonte = AjustaFonte(impressora, r);
    EXPECT_GE(fonte, 2);
    EXPECT_LT(fonte, 20); // 116 columns never fit A4 at 20 points
    EXPECT_EQ(PintaRelatorio(impressora, r), 3);
    // The size returned by the fitting must still be the report's size after painting, or the
    // pages would be painted in another font than the one measured.
    EXPECT_EQ(r.tamFonte, fonte);
    QFile pdf(impressora.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST(PFPreview, LocalizaESalvaOTexto)
{
    TempBaseFolder pasta;
    TPrintFast job;
    job.PageHeader = false;
    job.Preview = true;
    job.PrinterPort = pasta.Path(QStringLiteral("porta.prn"));
    // A handler that does nothing stands in while the job ends, so no window opens and the test
    // can build its own preview below. The handler found before is put back, since the
    // registration is shared with other tests.
    auto anterior = Dialogos::PreviewPrintFast.Registra([](TPrintFast&) {});
    ASSERT_TRUE(job.IniciaImpressao());
    job.Imprime({}, QStringLiteral("PRIMEIRA LINHA"), 0, true);
    job.Imprime({}, QStringLiteral("SEGUNDA ÇÃO"), 0, true);
    job.FinalizaImpressao();
    Dialogos::PreviewPrintFast.Registra(anterior);

    // Built after the job has ended, so the job must still hold its text at this point.
    TPFPreview preview(job);
    MessageScript mensagens;
    EXPECT_TRUE(preview.Localiza(QStringLiteral("SEGUNDA")));
    EXPECT_EQ(preview.RichEdit1->textCursor().selectedText(), QStringLiteral("SEGUNDA"));
    // Set only after the successful search: a message shown by that one would have found no
    // expectation in the script.
    mensagens.Expect(QStringLiteral("Texto não encontrado!"), mtInformacao);
    EXPECT_FALSE(preview.Localiza(QStringLiteral("TERCEIRA")));
    const QString txt = pasta.Path(QStringLiteral("salvo.txt"));
    ASSERT_TRUE(preview.SalvaTexto(txt));
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved text has CRLF line ends and Windows-1252 letters (Ç is C7, Ã is C3), unlike the
    // printer port, which gets the printer's own codes.
    EXPECT_EQ(f.readAll(), QByteArray("PRIMEIRA LINHA\r\nSEGUNDA \xc7\xc3O\r\n"));
}

namespace {

// Records each print-settings write; refuses them when told to.
class BancoRelatorP : public FakeDatabase {
public:
    bool recusa = false;
    QStringList gravados;

    void GravaConfiguracaoRelatorio(const QString& sistema, const QString& opcaoMenu, const QString& configLocal,
                                    int tamFonteWin, int zoom) override
    {
        // Thrown before the append, so a refused write leaves gravados empty.
        if (recusa)
            throw ErroBancoDados(QStringLiteral("table unknown RELATORP"));
        // The three texts go into one arg call, which fills them in a single pass: a percent sign
        // inside one of them is not taken for a place marker. The numbers follow in calls of their
        // own.
        gravados << QStringLiteral("%1|%2|%3|%4|%5").arg(sistema, opcaoMenu, configLocal).arg(tamFonteWin).arg(zoom);
    }
};

} // namespace

// Leaving in system-printer mode keeps the font size and zoom under the job's key; leaving
// the text view keeps nothing; a write the database refuses is reported; a back end with no
// print-settings table (the table files') keeps nothing and leaves without a word.
TEST(PFPreview, ConfiguracoesGravadasAoSairNoModoWindows)
{
    SaleEnvironment ambiente;
    TPrintFast job;
    job.Sistema = QStringLiteral("VORPANE");
    job.OpcaoMenu = QStringLiteral("MOVIMENTACAO");
    job.ConfigLocal = QStringLiteral("CAIXA01");
    struct Caso {
        const char* nome;
        bool windows;
        bool recusa;
        bool semTabela;
    };
    // The four cases differ in one condition at a time from "windows", the one case that leaves a
    // record.
    for (const Caso& c : {Caso{"texto", false, false, false}, Caso{"windows", true, false, false},
                          Caso{"recusada", true, true, false}, Caso{"sem tabela", true, false, true}}) {
        SCOPED_TRACE(c.nome);
        auto banco = std::make_unique<BancoRelatorP>();
        // Taken before the move below, after which banco is null. The object itself lives on in
        // the context, or in banco when there is no table, so the reference holds until the end of
        // this round.
        BancoRelatorP& relatorP = *banco;
        relatorP.recusa = c.recusa;
        // The plain FakeDatabase, without the override above, plays the back end that has no
        // print-settings table.
        if (c.semTabela)
            Contexto().InstalaDmPdvFisc(std::make_unique<FakeDatabase>());
        else
            Contexto().InstalaDmPdvFisc(std::move(banco));
        MessageScript mensagens;
        if (c.recusa)
            mensagens.Expect(QStringLiteral("Ocorreu um erro ao tentar salvar as configurações de impressão:\r"
                                            "table unknown RELATORP"),
                             mtAlerta);
        {
            // The inner block destroys the preview before the messages and the record are checked,
            // so whatever it does on leaving is done by then.
            TPFPreview preview(job);
            preview.show();
            preview.CkWindows->setChecked(c.windows);
            preview.Fonte->setValue(9);
            preview.Zoom->setValue(150);
            preview.reject();
        }
        mensagens.VerifyAndClear();
        // A record needs all three: system-printer mode, a database that accepts it and a table to
        // hold it.
        const bool gravado = c.windows && !c.recusa && !c.semTabela;
        EXPECT_EQ(relatorP.gravados,
                  gravado ? QStringList{QStringLiteral("VORPANE|MOVIMENTACAO|CAIXA01|9|150")} : QStringList());
    }
}

// The first view fits the page's width with the report's first lines in sight, also when the
// window grows to the whole display after it was shown (as a maximised window does).
TEST(PFPreview, PrimeiraVistaComOInicioDaPagina)
{
    SaleEnvironment ambiente;
    TempBaseFolder pasta;
    TPrintFast job;
    job.PageHeader = false;
    job.Preview = true;
    job.Windows.PrintForWindows = true;
    auto anterior = Dialogos::PreviewPrintFast.Registra([](TPrintFast&) {});
    ASSERT_TRUE(job.IniciaImpressao());
    job.Imprime({}, QStringLiteral("PRIMEIRA LINHA"), 0, true);
    job.FinalizaImpressao();
    Dialogos::PreviewPrintFast.Registra(anterior);

    TPFPreview preview(job);
    // A normal window state first, so that the size given next is a small window which can then
    // grow.
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(640, 480);
    preview.show();
    // The pages are laid out while events run, so the count is waited for rather than read
    // straight after show().
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.Visualizacao->pageCount() == 1; }));
    QCoreApplication::processEvents();
    preview.resize(1366, 768);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.Visualizacao->zoomMode(), QPrintPreviewWidget::FitToWidth);
    // QPrintPreviewWidget gives no access to its scene, so the view inside it is found by type.
    auto* vista = preview.Visualizacao->findChild<QGraphicsView*>();
    ASSERT_TRUE(vista);
    QRectF primeira;
    // Items without a parent are the pages; what is painted on them hangs below. The one with the
    // smallest top is the first page, and the null rectangle lets the first item in.
    for (const QGraphicsItem* item : vista->scene()->items())
        if (!item->parentItem() && (primeira.isNull() || item->sceneBoundingRect().top() < primeira.top()))
            primeira = item->sceneBoundingRect();
    ASSERT_FALSE(primeira.isNull());
    const QRect pagina = vista->mapFromScene(primeira).boundingRect();
    // One pixel inside the corner, so that rounding in the mapping from scene to view does not
    // decide the result.
    EXPECT_TRUE(vista->viewport()->rect().contains(pagina.topLeft() + QPoint(1, 1)))
        << "the page's top at " << pagina.top() << " in a view " << vista->viewport()->height() << " high";
    preview.close();
}

// Printing through the system printer, the page buttons move within the first and the last
// page, and a zoom button's fit stays fitted while the spin shows its zoom.
TEST(PFPreview, PaginasEZoomNoModoWindows)
{
    TempBaseFolder pasta;
    TPrintFast job;
    job.PageHeader = false;
    job.Preview = true;
    job.QtLines = 20;
    job.Zoom = 150;
    job.Windows.PrintForWindows = true;
    auto anterior = Dialogos::PreviewPrintFast.Registra([](TPrintFast&) {});
    ASSERT_TRUE(job.IniciaImpressao());
    for (int i = 1; i <= 50; ++i) {
        job.Imprime({}, QStringLiteral("LINHA %1").arg(i), 0, true);
        if (i % 20 == 0)
            job.NovaPagina();
    }
    job.FinalizaImpressao();
    Dialogos::PreviewPrintFast.Registra(anterior);

    TPFPreview preview(job);
    preview.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.Visualizacao->pageCount() == 3; }));
    EXPECT_EQ(preview.Zoom->value(), 150) << "the job's zoom on the first view";
    // Clicks a button by its object name and returns the page label after it. A lambda that
    // returns a value cannot use ASSERT, hence the EXPECT followed by a null check.
    const auto clica = [&preview](const char* botao) {
        auto* b = preview.findChild<QPushButton*>(QLatin1String(botao));
        EXPECT_TRUE(b && b->isVisible()) << botao;
        if (b)
            b->click();
        return preview.LbPagina->text();
    };
    EXPECT_EQ(clica("BtUltima"), QStringLiteral("3/3"));
    // "Next" on the last page stays at 3/3, as "previous" on the first stays at 1/3 below.
    EXPECT_EQ(clica("BtProxima"), QStringLiteral("3/3"));
    EXPECT_EQ(clica("BtAnterior"), QStringLiteral("2/3"));
    EXPECT_EQ(clica("BtPrimeira"), QStringLiteral("1/3"));
    EXPECT_EQ(clica("BtAnterior"), QStringLiteral("1/3"));

    clica("BtTamanhoNatural");
    EXPECT_EQ(preview.Zoom->value(), 100);
    EXPECT_EQ(job.Zoom, 150) << "a button's zoom is kept only when the preview closes";
    for (const auto& [botao, modo] : {std::pair{"BtPaginaCompleta", QPrintPreviewWidget::FitInView},
                                      std::pair{"BtLarguraPagina", QPrintPreviewWidget::FitToWidth}}) {
        clica(botao);
        // The fit is computed from the view's size, so pending layout events run before the factor
        // is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(preview.Visualizacao->zoomMode(), modo) << botao;
        // The spin holds whole percents: a factor of 0.637 shows as 64. Writing that back as a
        // zoom would end the fit, so the mode is checked along with it.
        EXPECT_EQ(preview.Zoom->value(), qRound(preview.Visualizacao->zoomFactor() * 100)) << botao;
    }
    // On a till's display, "Página completa" puts a whole page in sight.
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(1024, 768);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.size(), QSize(1024, 768)) << "the window fits the display";
    clica("BtPaginaCompleta");
    QCoreApplication::processEvents();
    auto* vista = preview.Visualizacao->findChild<QGraphicsView*>();
    ASSERT_TRUE(vista);
    // The visible part of the view in window coordinates: the viewport's own rectangle moved by
    // the place of its corner in the preview.
    const QRect emVista = vista->viewport()->rect().translated(vista->viewport()->mapTo(&preview, QPoint()));
    int inteiras = 0;
    // A page counts when its rectangle, brought to the same window coordinates, lies wholly within
    // the viewport and the 1024 by 768 display. Checking the viewport alone would accept a page in
    // a part of the window beyond the display.
    for (const QGraphicsItem* pagina : vista->scene()->items())
        if (!pagina->parentItem()
            && QRect(0, 0, 1024, 768)
                   .intersected(emVista)
                   .contains(vista->mapFromScene(pagina->sceneBoundingRect())
                                 .boundingRect()
                                 .translated(vista->viewport()->mapTo(&preview, QPoint()))))
            ++inteiras;
    EXPECT_GE(inteiras, 1);

    preview.Zoom->setValue(80);
    // A value set in the spin ends the fit and reaches the job at once, whereas the zoom from a
    // button waits for the closing.
    EXPECT_EQ(preview.Visualizacao->zoomMode(), QPrintPreviewWidget::CustomZoom);
    EXPECT_EQ(job.Zoom, 80);

    // In the text view the page panel goes, "Selecionar Impressora" stays.
    preview.CkWindows->setChecked(false);
    // findChild also returns hidden widgets, so the button is found here and its visibility is
    // what gets tested.
    EXPECT_FALSE(preview.findChild<QPushButton*>(QStringLiteral("BtUltima"))->isVisible());
    auto* impressora = preview.findChild<QPushButton*>(QStringLiteral("BtImpressora"));
    ASSERT_TRUE(impressora);
    EXPECT_EQ(impressora->text(), QStringLiteral("Selecionar Impressora"));
    EXPECT_TRUE(impressora->isVisible());
    preview.close();
}
