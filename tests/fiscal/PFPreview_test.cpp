// The text reports' preview and their painting on the system printer, offscreen.
#include "fiscal/forms/PFPreview.h"

#include "fiscal/PrintFast.h"
#include "fiscal/forms/RPFQReport.h"
#include "harness/BaseFolder.h"
#include "harness/MessageScript.h"

#include <QtCore/QFile>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>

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
    r.linhasPagina = 61;
    r.largura = 116;
    const int fonte = AjustaFonte(impressora, r);
    EXPECT_GE(fonte, 2);
    EXPECT_LT(fonte, 20); // 116 columns never fit A4 at 20 points
    EXPECT_EQ(PintaRelatorio(impressora, r), 3);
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
    auto anterior = Dialogos::PreviewPrintFast.Registra([](TPrintFast&) {});
    ASSERT_TRUE(job.IniciaImpressao());
    job.Imprime({}, QStringLiteral("PRIMEIRA LINHA"), 0, true);
    job.Imprime({}, QStringLiteral("SEGUNDA ÇÃO"), 0, true);
    job.FinalizaImpressao();
    Dialogos::PreviewPrintFast.Registra(anterior);

    TPFPreview preview(job);
    MessageScript mensagens;
    EXPECT_TRUE(preview.Localiza(QStringLiteral("SEGUNDA")));
    EXPECT_EQ(preview.RichEdit1->textCursor().selectedText(), QStringLiteral("SEGUNDA"));
    mensagens.Expect(QStringLiteral("Texto não encontrado!"), mtInformacao);
    EXPECT_FALSE(preview.Localiza(QStringLiteral("TERCEIRA")));
    const QString txt = pasta.Path(QStringLiteral("salvo.txt"));
    ASSERT_TRUE(preview.SalvaTexto(txt));
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("PRIMEIRA LINHA\r\nSEGUNDA \xc7\xc3O\r\n"));
}
