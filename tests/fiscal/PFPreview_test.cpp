// The text reports' preview and their painting on the system printer, offscreen.
#include "fiscal/forms/PFPreview.h"

#include "fiscal/PrintFast.h"
#include "fiscal/RelatorP.h"
#include "fiscal/forms/RPFQReport.h"
#include "harness/BaseFolder.h"
#include "harness/MessageScript.h"
#include "platform/WinIniFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSpinBox>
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

// Leaving in system-printer mode keeps the font size and zoom under the job's key; leaving
// the text view keeps nothing; a settings file that cannot be written is reported.
TEST(PFPreview, ConfiguracoesGravadasAoSairNoModoWindows)
{
    TempBaseFolder pasta;
    TPrintFast job;
    job.Sistema = QStringLiteral("VORPANE");
    job.OpcaoMenu = QStringLiteral("MOVIMENTACAO");
    job.ConfigLocal = QStringLiteral("CAIXA01");
    struct Caso {
        const char* nome;
        bool windows;
        bool arquivoEhPasta;
    };
    for (const Caso& c : {Caso{"texto", false, false}, Caso{"windows", true, false}, Caso{"sem escrita", true, true}}) {
        SCOPED_TRACE(c.nome);
        QFile::remove(ArquivoRelatorP());
        MessageScript mensagens;
        if (c.arquivoEhPasta) {
            ASSERT_TRUE(QDir().mkpath(ArquivoRelatorP()));
            mensagens.ExpectMatching(QStringLiteral("^Ocorreu um erro ao tentar salvar as configurações de "
                                                    "impressão:\r.+"),
                                     mtAlerta);
        }
        {
            TPFPreview preview(job);
            preview.show();
            preview.CkWindows->setChecked(c.windows);
            preview.Fonte->setValue(9);
            preview.Zoom->setValue(150);
            preview.reject();
        }
        mensagens.VerifyAndClear();
        const plataforma::WinIniFile ini(ArquivoRelatorP());
        const QString secao = QStringLiteral("VORPANE|MOVIMENTACAO|0|CAIXA01");
        const bool gravado = c.windows && !c.arquivoEhPasta;
        EXPECT_EQ(ini.ReadInteger(secao, QStringLiteral("TamFonteWin"), -1), gravado ? 9 : -1);
        EXPECT_EQ(ini.ReadInteger(secao, QStringLiteral("Zoom"), -1), gravado ? 150 : -1);
        EXPECT_EQ(ini.ReadString(secao, QStringLiteral("NUMERORELATORIO")), gravado ? QStringLiteral("0") : QString());
        EXPECT_FALSE(QFile::exists(ArquivoRelatorP() + QStringLiteral(".novo")));
    }
}
