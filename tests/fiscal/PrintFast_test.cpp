// The text-report printing component: paging and page header, the printer codes and
// accented letters, the page index, page selection, and where a job ends up.
#include "fiscal/PrintFast.h"

#include "harness/BaseFolder.h"
#include "harness/FixedClock.h"
#include "harness/MessageScript.h"
#include "platform/CodePage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, the same as an empty file; tests that care about
// the difference check that it exists.
QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A job of 60 columns and 7 lines a page, written to an ordinary file in a temporary folder in
// place of a port. Tests change pf before they start the job.
class PrintFastTeste : public ::testing::Test {
protected:
    PrintFastTeste()
    {
        pf.PageWidth = 60;
        pf.QtLines = 7;
        pf.HeaderData.Title1 = QStringLiteral("RELATORIO");
        // Each column title comes with its starting column: "Total,20" puts Total after "Data" and
        // 16 blanks.
        pf.HeaderData.ColHeader1 = QStringLiteral("Data,0;Total,20");
        pf.PrinterPort = pasta.Path(QStringLiteral("porta.prn"));
    }

    // Three lines over two pages of 7 lines (5 of them the header).
    void TresLinhas()
    {
        ASSERT_TRUE(pf.IniciaImpressao());
        for (const char* l : {"L1", "L2", "L3"})
            pf.Imprime({}, QString::fromLatin1(l), 2, true);
        // Closes page 2 with its form feed. No third header follows, because a page's header waits
        // for the first line printed on it.
        pf.NovaPagina();
        pf.FinalizaImpressao();
    }

    static QStringList Cabecalho(int pagina)
    {
        // The first line fills the 60 columns exactly: 19 for date and time, 7 blanks, 9 of title,
        // 13 blanks and 12 for the page, whose number is padded to four digits (1 gives 0001).
        return {QStringLiteral("15/03/2024 10:00:00       RELATORIO             Página: %1")
                    .arg(pagina, 4, 10, QLatin1Char('0')),
                QString(60, QLatin1Char(' ')), QString(), QStringLiteral("Data                Total"),
                QString(60, QLatin1Char('-'))};
    }

    // Declared before pf, so that the folder outlives the job.
    TempBaseFolder pasta;
    // The clock stands still, which makes the time in the header predictable.
    FixedClockGuard relogio{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
    TPrintFast pf;
};

} // namespace

TEST_F(PrintFastTeste, CabecalhoEQuebraDePaginaDiretoNaPorta)
{
    MessageScript mensagens;
    TresLinhas();
    QByteArray esperado;
    for (const QString& l : Cabecalho(1) + QStringList{QStringLiteral("  L1"), QStringLiteral("  L2")})
        esperado += ConverteTexto(l) + "\r\n";
    // The form feed follows the last line's CRLF directly and has no line end of its own.
    esperado += '\f';
    for (const QString& l : Cabecalho(2) + QStringList{QStringLiteral("  L3")})
        esperado += ConverteTexto(l) + "\r\n";
    esperado += '\f';
    EXPECT_EQ(Le(pf.PrinterPort), esperado);
    // "Página" goes out with the printer's own "á".
    EXPECT_TRUE(Le(pf.PrinterPort).contains(QByteArray("P\xa0gina:")));

    // The page index keeps the text before its translation for the printer: it is compared as
    // Windows-1252, with the lines numbered from 1 again on each page.
    QStringList indice = {QStringLiteral("[Pag1 INICIO]")};
    const QStringList p1 = Cabecalho(1) + QStringList{QStringLiteral("  L1"), QStringLiteral("  L2")};
    for (int i = 0; i < p1.size(); ++i)
        indice << QStringLiteral("[Pag1,Lin%1]=").arg(i + 1) + p1[i];
    indice << QStringLiteral("[Pag1 FIM]") << QStringLiteral("[Pag2 INICIO]");
    const QStringList p2 = Cabecalho(2) + QStringList{QStringLiteral("  L3")};
    for (int i = 0; i < p2.size(); ++i)
        indice << QStringLiteral("[Pag2,Lin%1]=").arg(i + 1) + p2[i];
    indice << QStringLiteral("[Pag2 FIM]");
    EXPECT_EQ(Le(pasta.Path(QStringLiteral("filepage1.txt"))),
              plataforma::ParaCp1252(indice.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

TEST_F(PrintFastTeste, PreviewRecebeOTextoSemTraducaoComPaginasCompletas)
{
    QStringList vistas;
    QString spool;
    // The spool is looked at inside the handler because it exists while the preview runs and is
    // gone once the job has ended.
    auto anterior = Dialogos::PreviewPrintFast.Registra([&](TPrintFast& job) {
        vistas = job.LinhasPreview();
        spool = job.ArquivoSpool();
        EXPECT_TRUE(QFile::exists(spool));
    });
    pf.Preview = true;
    TresLinhas();
    Dialogos::PreviewPrintFast.Registra(anterior);
    // A page comes as 8 entries, one more than QtLines: 5 of header, 2 of text and 1 empty, then
    // 5, 1 and 2 on the second page. Short pages are filled up so that each page starts at a fixed
    // distance.
    QStringList esperado = Cabecalho(1) + QStringList{QStringLiteral("  L1"), QStringLiteral("  L2"), QString()};
    esperado += Cabecalho(2) + QStringList{QStringLiteral("  L3"), QString(), QString()};
    EXPECT_EQ(vistas, esperado);
    EXPECT_TRUE(spool.startsWith(pasta.Path(QStringLiteral("KivWinCs/Tmp/"))));
    EXPECT_FALSE(QFile::exists(spool));
    EXPECT_FALSE(QFile::exists(pf.PrinterPort)); // a preview never goes to the port
}

TEST_F(PrintFastTeste, ColunasSemCabecalhoEPaginasEscolhidas)
{
    MessageScript mensagens;
    pf.PageHeader = false;
    pf.QtLines = 0;
    pf.ImprimeTodas = false;
    // Page 2 is left out, and the "x", which is no page number, is passed over without stopping
    // the job.
    pf.Paginas = QStringLiteral("1;3;x");
    ASSERT_TRUE(pf.IniciaImpressao());
    // A page length of 0 is replaced by 60 when the job starts.
    EXPECT_EQ(pf.QtLines, 60);
    pf.Imprime({}, QStringLiteral("ABCDEF"), 0, false);
    EXPECT_EQ(pf.PCol(), 6);
    // Left of the current column: no blanks, and the column counts from where it was asked.
    pf.Imprime({}, QStringLiteral("X"), 3, false);
    // X was asked for at column 3, so the count stands at 4 although 7 characters are on the line.
    // Y at column 10 therefore gets 10 - 4 = 6 blanks.
    pf.Imprime({}, QStringLiteral("Y"), 10, true);
    for (int pagina = 2; pagina <= 3; ++pagina) {
        pf.NovaPagina();
        // The printer code goes out ahead of the blanks and takes no column: P3 at column 1 is the
        // code, one blank, then the text.
        pf.Imprime(pf.Codigos().EscNegritoLiga, QStringLiteral("P%1").arg(pagina), 1, true);
    }
    pf.FinalizaImpressao();
    // Page 2 goes with its form feed, so one feed remains, the one after page 1. The literal is
    // split because the E would otherwise be read as a further digit of the hexadecimal escape.
    EXPECT_EQ(Le(pf.PrinterPort), QByteArray("ABCDEFX      Y\r\n\f\x1b"
                                             "E P3\r\n"));
}

TEST(PrintFast, CodigosPorModeloELetrasAcentuadas)
{
    // The ordinal º and the degree sign ° look alike but have different printer bytes, A7 and F8.
    EXPECT_EQ(ConverteTexto(QStringLiteral("º°ª")), QByteArray("\xa7\xf8\xa6"));
    // The euro sign goes out as 80, its Windows-1252 byte, which is also the printer's byte for Ç.
    EXPECT_EQ(ConverteTexto(QStringLiteral("çÇãÉ a€")), QByteArray("\x87\x80\xc6\x90 a\x80"));
    struct Caso {
        TPrinterName modelo;
        QByteArray superComprimido, negrito, elite;
    } casos[] = {
        {pfPadraoIBM,
         "\x1e"
         "5",
         "\x1b"
         "E",
         "\x1e"
         "2"},
        {pfDeskjet500, "\x1b(s16.67H", "\x1b(s3B", "\x1b(s12H"},
        {pfDeskjet600, "\x1b(s20H", "\x1b(s3B", "\x1b(s12H"},
        {pfRima, QByteArray("\x1b[\x05", 3),
         "\x1b"
         "E",
         QByteArray("\x1b[\x02", 3)},
        {pfEpson9pinos, "\x1bM\x0f",
         "\x1b"
         "E",
         "\x1bM"},
        {pfEmiliaPS,
         "\x1e"
         "5",
         "\x1bg",
         "\x1e"
         "2"},
        {pfEpsonStylusC2, "\x1bM\x0f",
         "\x1b"
         "E",
         "\x1bM"},
        {pfCanonBJC4000, "\x1bM\x0f",
         "\x1b"
         "E",
         "\x1bM"},
        {pfEpson24pinos, "\x1bM\x0f",
         "\x1b"
         "E",
         "\x1bM"},
    };
    for (const Caso& c : casos) {
        const TCodigosImpressora codigos = CarregaCodigos(c.modelo);
        EXPECT_EQ(codigos.EscSuperComprimidoLiga, c.superComprimido) << c.modelo;
        EXPECT_EQ(codigos.EscNegritoLiga, c.negrito) << c.modelo;
        EXPECT_EQ(codigos.EscEliteLiga, c.elite) << c.modelo;
        EXPECT_EQ(codigos.EscSaltoPagina, QByteArray("\f")) << c.modelo;
        EXPECT_EQ(codigos.EscTamanhoPagina, QByteArray("\x1b"
                                                       "C"))
            << c.modelo;
        const bool deskjet = c.modelo == pfDeskjet500 || c.modelo == pfDeskjet600;
        // The explicit length 3 keeps the final zero byte, at which a plain C string would end.
        EXPECT_EQ(codigos.EscExpandidoDesliga, deskjet ? QByteArray("\x1b(s-3B") : QByteArray("\x1bW\x00", 3))
            << c.modelo;
    }
    // DOS ports count from 1 and Linux devices from 0, so lpt2 is lp1; the name is accepted in
    // lower case.
    EXPECT_EQ(TPrintFast::CaminhoPorta(QStringLiteral("lpt2")), QStringLiteral("/dev/lp1"));
}

// A thermal job is written to its spool and copied to the port when it ends. Deleting the spool
// first would lose the text, so the port's bytes and the spool's absence are checked together.
TEST_F(PrintFastTeste, TermicaCopiaOSpoolParaAPortaAntesDeApagar)
{
    MessageScript mensagens;
    mensagens.Expect(QStringLiteral("Printed Termic"), mtInformacao);
    pf.PrinterTermic = true;
    pf.PageHeader = false;
    ASSERT_TRUE(pf.IniciaImpressao());
    const QString spool = pf.ArquivoSpool();
    pf.Imprime({}, QStringLiteral("TÉRMICA"), 0, true);
    pf.FinalizaImpressao();
    EXPECT_EQ(Le(pf.PrinterPort), ConverteTexto(QStringLiteral("TÉRMICA")) + "\r\n");
    EXPECT_FALSE(QFile::exists(spool));
}

// The print system as the tests watch it: its queues and their devices, each job's queue,
// title, options and the spool's bytes at the moment the job was handed over.
class CupsTeste : public TCups {
public:
    QString FilaPadrao() override { return fila; }
    // An unknown queue gives an empty device name.
    QString DispositivoFila(const QString& nome) override { return dispositivos.value(nome); }
    int ImprimeArquivo(const QString& destino, const QString& arquivo, const QString& titulo,
                       const Opcoes& opcoes) override
    {
        // The bytes are read now because the job deletes its spool after handing it over.
        trabalhos << Trabalho{destino, arquivo, titulo, opcoes, Le(arquivo)};
        // The size already includes this job: with aceitos = 1 the first gets number 101 and the
        // second gets 0, which stands for a refusal.
        return trabalhos.size() <= aceitos ? 100 + static_cast<int>(trabalhos.size()) : 0;
    }
    QString UltimoErro() override { return QStringLiteral("client-error-not-possible"); }

    struct Trabalho {
        QString fila, arquivo, titulo;
        Opcoes opcoes;
        QByteArray bytes;
    };
    QString fila = QStringLiteral("Matricial");
    QMap<QString, QString> dispositivos{{QStringLiteral("Matricial"), QStringLiteral("socket://10.0.0.9:9100")}};
    qsizetype aceitos = 99;
    QList<Trabalho> trabalhos;
};

// Puts a print system in the shared pointer and restores the former one when it goes out of scope.
// It does not own the object, which must be declared first so that it is destroyed last.
class CupsInstalado {
public:
    explicit CupsInstalado(TCups& cups) : anterior_(std::exchange(TPrintFast::Cups(), &cups)) {}
    ~CupsInstalado() { TPrintFast::Cups() = anterior_; }

private:
    TCups* anterior_;
};

// A default printer on the network has no port to open: two jobs in the same second (the
// clock stands still) each get a spool of their own, sent whole to its queue as a raw job;
// a refused job is reported.
TEST_F(PrintFastTeste, FilaPadraoRecebeOSpoolEDoisTrabalhosNaoDividemSpool)
{
    MessageScript mensagens;
    CupsTeste cups;
    cups.aceitos = 1;
    CupsInstalado instalado(cups);
    pf.PrinterPort.clear();
    TPrintFast outro;
    outro.PageHeader = pf.PageHeader = false;
    ASSERT_TRUE(pf.IniciaImpressao());
    ASSERT_TRUE(outro.IniciaImpressao());
    EXPECT_NE(pf.ArquivoSpool(), outro.ArquivoSpool());
    // The names are kept while the jobs are open, to compare them later with the files the queue
    // was given.
    const QStringList spools{pf.ArquivoSpool(), outro.ArquivoSpool()};
    pf.Imprime({}, QStringLiteral("UM º"), 0, true);
    outro.Imprime({}, QStringLiteral("DOIS"), 0, true);
    pf.FinalizaImpressao();
    // Expected only now, so a warning from the first job, which is accepted, would fail the
    // script.
    mensagens.Expect(QStringLiteral("Impressora sendo utilizada ou não pronta."), mtAlerta);
    outro.FinalizaImpressao();
    ASSERT_EQ(cups.trabalhos.size(), 2);
    const TCups::Opcoes raw{{QStringLiteral("raw"), QStringLiteral("true")}};
    const QByteArray bytes[] = {QByteArray("UM \xa7\r\n"), QByteArray("DOIS\r\n")};
    for (int i = 0; i < 2; ++i) {
        const CupsTeste::Trabalho& t = cups.trabalhos.at(i);
        EXPECT_EQ(t.fila, QStringLiteral("Matricial")) << i;
        EXPECT_EQ(t.arquivo, spools.at(i)) << i;
        EXPECT_EQ(t.opcoes, raw) << i;
        EXPECT_EQ(t.bytes, bytes[i]) << i;
        // The spool is deleted after a refusal as well, not just after a job that was taken.
        EXPECT_FALSE(QFile::exists(spools.at(i))) << i;
    }
}

// Without a port the job goes to the port of the default printer, opened as the caller's
// port would be: the device file gets the bytes and the queue gets no job. Thermal printing
// copies the spool there too. Without a default printer the job cannot start.
TEST_F(PrintFastTeste, PortaVaziaUsaAPortaDaImpressoraPadrao)
{
    // An ordinary file plays the device, so what is written to it can be read back.
    const QString porta = pasta.Path(QStringLiteral("lp0"));
    const struct {
        const char* nome;
        QString fila, dispositivo;
        bool termica;
    } casos[] = {
        {"paralela", QStringLiteral("Matricial"), QStringLiteral("parallel:") + porta, false},
        {"serial com opções", QStringLiteral("Matricial"),
         QStringLiteral("serial:") + porta + QStringLiteral("?baud=9600"), false},
        {"arquivo", QStringLiteral("Matricial"), QStringLiteral("file://") + porta, false},
        {"térmica", QStringLiteral("Matricial"), QStringLiteral("parallel:") + porta, true},
        {"sem impressora padrão", QString(), QString(), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The bytes are the same in each case, so a file left by the one before would hide a job
        // that wrote nothing.
        QFile::remove(porta);
        MessageScript mensagens;
        CupsTeste cups;
        cups.fila = c.fila;
        cups.dispositivos[c.fila] = c.dispositivo;
        CupsInstalado instalado(cups);
        pf.PrinterPort.clear();
        pf.PageHeader = false;
        pf.PrinterTermic = c.termica;
        if (c.fila.isEmpty()) {
            mensagens.Expect(QStringLiteral("Impressora sendo utilizada ou não pronta."), mtAlerta);
            EXPECT_FALSE(pf.IniciaImpressao());
            // Ending a job that did not start shows no second message and sends nothing to the
            // queue.
            pf.FinalizaImpressao();
            EXPECT_TRUE(cups.trabalhos.isEmpty());
            continue;
        }
        ASSERT_TRUE(pf.IniciaImpressao());
        pf.Imprime({}, QStringLiteral("UM º"), 0, true);
        if (c.termica)
            mensagens.Expect(QStringLiteral("Printed Termic"), mtInformacao);
        pf.FinalizaImpressao();
        // The same file is reached from each form of device name: the scheme in front is taken
        // off, and so is the "?baud=9600" behind it.
        EXPECT_EQ(Le(porta), QByteArray("UM \xa7\r\n"));
        EXPECT_TRUE(cups.trabalhos.isEmpty());
    }
}

// Names of devices that are not a local port or file give no path.
TEST(DispositivoLocal, SoPortasEArquivosLocais)
{
    // Network and USB devices, a relative file name, a file name with a host in it and an empty
    // text. A job for such a printer has to go through its queue.
    for (const char* nome : {"socket://10.0.0.9:9100", "ipp://srv/printers/m", "usb://EPSON/LX-300?serial=1",
                             "file:relativo", "file://localhost/tmp/x", ""})
        EXPECT_EQ(DispositivoLocal(QString::fromLatin1(nome)), QString()) << nome;
}

// The library itself, pointed at a print server that is not there, refuses the job rather
// than report it printed.
TEST_F(PrintFastTeste, CupsSemServidorRecusa)
{
    // The variable belongs to the whole process, so its value is put back at the end. isNull tells
    // a variable that was not set from one set to nothing, and the first must be unset again.
    const QByteArray servidor = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QFile::encodeName(pasta.Path(QStringLiteral("sem-cups.sock"))));
    // The spool really exists and has content, so the refusal can be laid to the server and not to
    // the file.
    QFile spool(pasta.Path(QStringLiteral("job.prn")));
    ASSERT_TRUE(spool.open(QIODevice::WriteOnly));
    spool.write("UM\r\n");
    spool.close();
    EXPECT_FALSE(EnviaFilaCups(CupsSistema(), QStringLiteral("Matricial"), spool.fileName()));
    if (servidor.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", servidor);
}

// After a start that fails, printing and ending do nothing: one warning is expected for the three
// calls, and a second would fail the script.
TEST_F(PrintFastTeste, PortaQueNaoAbreAvisa)
{
    MessageScript mensagens;
    mensagens.Expect(QStringLiteral("Impressora sendo utilizada ou não pronta."), mtAlerta);
    pf.PrinterPort = pasta.Path(QStringLiteral("nao/existe/porta"));
    EXPECT_FALSE(pf.IniciaImpressao());
    pf.Imprime({}, QStringLiteral("X"), 0, true);
    pf.FinalizaImpressao();
}
