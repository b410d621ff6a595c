/*
 * Prints reports line by line, either straight to a printer port or into a temporary spool
 * delivered at the end. IniciaImpressao comes first: it chooses the output and resets the
 * counters. Imprime then gathers pieces into lines and, with page headers on, calls
 * CabecalhoPagina, which prints its own lines through Imprime again; LineNumber, PageNumber and
 * topo_ keep that recursion in step. FinalizaImpressao closes the output, hands the spool to the
 * preview, the Windows printing, the queue or the port, and removes it.
 */
#include "fiscal/PrintFast.h"

#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "platform/BaseFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryFile>

namespace Dialogos {
TDialogo<void(TPrintFast&)> PreviewPrintFast("TPFPreview");
TDialogo<bool(TPrintFast&)> ImprimeWindowsPrintFast("TRPFQReport");
} // namespace Dialogos

namespace {

const QString kPastaSpool = QStringLiteral("KivWinCs/Tmp");
const QString kImpressoraOcupada = QStringLiteral("Impressora sendo utilizada ou não pronta.");

} // namespace

TPrintFast::TPrintFast() : ArquivoPaginas(plataforma::CaminhoBase(QStringLiteral("filepage1.txt"))) {}

TPrintFast::~TPrintFast() = default;

// Returns a reference to one pointer shared by all instances, so assigning to it changes the print
// system for every later job.
TCups*& TPrintFast::Cups()
{
    static TCups* cups = &CupsSistema();
    return cups;
}

// Maps the two parallel port names, with or without the colon and in any case, to devices: "
// lpt1:" gives "/dev/lp0". Other names go through the path mapping with their case kept.
QString TPrintFast::CaminhoPorta(const QString& porta)
{
    const QString nome = porta.trimmed().toUpper();
    if (nome == u"LPT1" || nome == u"LPT1:")
        return QStringLiteral("/dev/lp0");
    if (nome == u"LPT2" || nome == u"LPT2:")
        return QStringLiteral("/dev/lp1");
    return plataforma::MapeiaCaminho(porta.trimmed());
}

QString TPrintFast::ArquivoSpool() const
{
    return spool_ ? spool_->fileName() : QString();
}

// Tells whether the job goes to a temporary file first. It reads fila_, so it gives the right
// answer only after IniciaImpressao has settled the queue.
bool TPrintFast::Spool() const
{
    return Preview || Windows.PrintForWindows || PrinterTermic || !fila_.isEmpty();
}

bool TPrintFast::AbreSpool()
{
    const QString pasta = plataforma::CaminhoBase(kPastaSpool);
    if (!QDir().mkpath(pasta)) {
        MostraMensagem(QStringLiteral("Atenção!!! O sistema está tentando criar os arquivos utilizados pela "
                                      "impressora em um Diretório Inválido !\rVerifique se a pasta \"")
                           + pasta + QStringLiteral("\" existe em sua unidade local."),
                       mtInformacao);
        return false;
    }
    // A unique name per job: two reports in the same second never share a spool.
    spool_ = std::make_unique<QTemporaryFile>(pasta + QStringLiteral("/spoolXXXXXX.prn"));
    // The file is deleted when spool_ is reset, so whatever reads it must finish before that.
    spool_->setAutoRemove(true);
    return spool_->open();
}

bool TPrintFast::IniciaImpressao()
{
    if (QtLines <= 0)
        QtLines = 60;
    // Drops what an earlier job left, so the same object can print again.
    spool_.reset();
    porta_.close();
    saida_ = nullptr;
    dispositivo_ = PrinterPort.trimmed();
    fila_.clear();
    // Without a port set, the system default is used. It may fill fila_, which makes Spool() true,
    // so this must stay ahead of the choice of output below.
    if (dispositivo_.isEmpty()) {
        const TPortaPadrao padrao = PortaPadrao(*Cups());
        dispositivo_ = padrao.dispositivo;
        fila_ = padrao.fila;
    }
    linhasPreview_.clear();
    linhasPaginaPreview_ = 0;
    bool aberta = false;
    if (Spool()) {
        aberta = AbreSpool();
        saida_ = spool_.get();
    } else if (!dispositivo_.isEmpty()) {
        porta_.setFileName(CaminhoPorta(dispositivo_));
        aberta = porta_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        saida_ = &porta_;
    }
    linha_.clear();
    coluna_ = 0;
    pcol_ = 0;
    PageNumber = HeaderData.FirstPage;
    LineNumber = 0;
    topo_ = true;
    codigos_ = CarregaCodigos(PrinterName);
    filePage_.SetArquivo(ArquivoPaginas.isEmpty() ? ArquivoSpool() + QStringLiteral(".txt") : ArquivoPaginas);
    // Failing to create the page file warns but does not stop the job; the result depends on the
    // output alone.
    if (!filePage_.Abre())
        MostraMensagem(QStringLiteral("Atenção !!! Não conseguiu criar o arquivo que permite a seleção das páginas "
                                      "a serem impressas. "),
                       mtInformacao);
    if (!aberta) {
        // With no output, Escreve drops its bytes, so later print calls write nothing to a device
        // that did not open.
        saida_ = nullptr;
        MostraMensagem(kImpressoraOcupada, mtAlerta);
    }
    return aberta;
}

void TPrintFast::Escreve(const QByteArray& bytes)
{
    if (saida_)
        saida_->write(bytes);
}

// Items are single numbers between semicolons: "1; 3" selects pages 1 and 3, while "2-4" is not a
// number and matches nothing. Testing ok keeps a bad item, which converts to 0, from matching page
// 0.
bool TPrintFast::PaginaNaLista(int pagina) const
{
    for (const QString& item : Paginas.split(QLatin1Char(';'))) {
        bool ok = false;
        if (item.trimmed().toInt(&ok) == pagina && ok)
            return true;
    }
    return false;
}

bool TPrintFast::PaginaSelecionada(int pagina) const
{
    return ImprimeTodas || Paginas.trimmed().isEmpty() || PaginaNaLista(pagina);
}

// Raises the event at the top of a page, recognised by LineNumber being 0. Without a page header
// nothing else would move the count before the handler prints, so it is set to 1 here to avoid
// raising the event twice. The dentroEvento_ flag keeps the handler's own Imprime calls from
// raising it again, and the guard clears it even if the handler throws.
void TPrintFast::AntesNovaPagina()
{
    if (LineNumber != 0 || !OnBeforeNewPage)
        return;
    if (!PageHeader)
        LineNumber = 1;
    dentroEvento_ = true;
    const auto fim = qScopeGuard([this] { dentroEvento_ = false; });
    OnBeforeNewPage(*this, PageNumber);
}

void TPrintFast::Imprime(const QByteArray& prefixo, const QString& texto, int coluna, bool fimLinha)
{
    if (!dentroEvento_)
        AntesNovaPagina();
    const QByteArray traduzido = ConverteTexto(texto);
    if (PageHeader && LineNumber == 0)
        CabecalhoPagina();
    // Blanks fill the gap up to the wanted column: from column 5 to 8 gives three. If the line is
    // already past that column, the text follows directly.
    const int brancos = coluna > coluna_ ? coluna - coluna_ : 0;
    QByteArray peca = QByteArray(brancos, ' ') + traduzido;
    // Control codes go only to the output. linha_ receives the bare text, so the page file and the
    // preview stay free of them.
    if (!prefixo.isEmpty() && !Windows.PrintForWindows)
        peca.prepend(prefixo);
    linha_ += QString(brancos, QLatin1Char(' ')) + texto;
    // Taken after the header call, since that call may have moved to another page.
    const bool selecionada = PaginaSelecionada(PageNumber);
    coluna_ = coluna + static_cast<int>(texto.size());
    if (!fimLinha) {
        if (selecionada) {
            Escreve(peca);
            if (saida_)
                saida_->flush();
        }
        pcol_ = static_cast<int>(peca.size());
        return;
    }
    if (selecionada) {
        Escreve(peca + "\r\n");
        filePage_.RegistraLinha(PageNumber, LineNumber, linha_);
        if (Preview || Windows.PrintForWindows) {
            linhasPreview_ << linha_;
            ++linhasPaginaPreview_;
        }
    }
    // Lines of unselected pages are counted too, so page breaks and numbers are the same as in a
    // full print; just their output is left out.
    ++LineNumber;
    linha_.clear();
    coluna_ = 0;
    pcol_ = 0;
    if (PageHeader)
        CabecalhoPagina();
}

// Prints three pieces on one line, the last one ending it. With PageWidth 80, a 20-character title
// starts at column 30 and a 10-character right part at column 70.
void TPrintFast::LinhaCabecalho(const QString& esquerda, const QString& titulo, const QString& direita)
{
    Imprime({}, esquerda, 0, false);
    Imprime({}, titulo, PageWidth / 2 - static_cast<int>(titulo.size()) / 2, false);
    Imprime({}, direita, PageWidth - static_cast<int>(direita.size()), true);
}

// Takes "text,column" items between semicolons, such as "Nome,0;Valor,30". The last comma
// separates the column, so the text may contain commas; an item without one is put at column 0.
// The final item ends the line.
void TPrintFast::CabecalhoColunas(const QString& cabecalho)
{
    const QStringList itens = cabecalho.split(QLatin1Char(';'));
    for (int i = 0; i < itens.size(); ++i) {
        const QString& item = itens.at(i);
        const int virgula = static_cast<int>(item.lastIndexOf(QLatin1Char(',')));
        const QString texto = virgula < 0 ? item : item.left(virgula);
        const int coluna = virgula < 0 ? 0 : item.mid(virgula + 1).trimmed().toInt();
        Imprime({}, texto, coluna, i == itens.size() - 1);
    }
}

void TPrintFast::CabecalhoPagina()
{
    // With QtLines at 60 the count is 1 when the header starts and reaches 61 after 60 lines,
    // which is when a new page begins.
    if (LineNumber > 0 && LineNumber <= QtLines)
        return;
    if (LineNumber > 0) {
        NovaPagina();
        // Has to follow NovaPagina, which sets LineNumber back to 0; otherwise the event would not
        // be raised.
        AntesNovaPagina();
    } else if (!topo_) {
        NovaPagina();
    }
    // Must rise before the first header piece is printed: Imprime calls this method whenever
    // LineNumber is 0, and the two would call each other without end.
    ++LineNumber;
    const THeaderData& h = HeaderData;
    if (h.PrintDateTime)
        Imprime({}, Relogio().Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), 0, false);
    const int meio = PageWidth / 2 - static_cast<int>(h.Title1.size()) / 2;
    if (h.PrintPageNumber) {
        Imprime({}, h.Title1, meio, false);
        Imprime({}, QStringLiteral("Página:"), PageWidth - 12, false);
        Imprime({}, QStringLiteral("%1").arg(PageNumber, 4, 10, QLatin1Char('0')), PageWidth - 4, true);
    } else {
        Imprime({}, h.Title1, meio, true);
    }
    // The second header line is printed even when blank, whereas the third and fourth appear only
    // if one of their parts has text.
    LinhaCabecalho(h.Left2, h.Title2, h.Right2);
    if (!(h.Left3 + h.Title3 + h.Right3).isEmpty())
        LinhaCabecalho(h.Left3, h.Title3, h.Right3);
    if (!(h.Left4 + h.Title4 + h.Right4).isEmpty())
        LinhaCabecalho(h.Left4, h.Title4, h.Right4);
    if (!(h.ColHeader1 + h.ColHeader2 + h.ColHeader3).isEmpty()) {
        Imprime({}, QString(), 0, true);
        for (const QString& c : {h.ColHeader1, h.ColHeader2, h.ColHeader3})
            if (!c.isEmpty())
                CabecalhoColunas(c);
    }
    Imprime({}, RepeteCaractere(QLatin1Char('-'), PageWidth), 0, true);
    topo_ = false;
}

void TPrintFast::NovaPagina()
{
    if (PaginaSelecionada(PageNumber)) {
        Escreve(codigos_.EscSaltoPagina);
        if (saida_)
            saida_->flush();
        // Fills the preview page with blank lines up to QtLines + 1, 61 for 60, so that selected
        // pages broken before that point still take the same number of lines.
        if (Preview || Windows.PrintForWindows) {
            for (; linhasPaginaPreview_ < QtLines + 1; ++linhasPaginaPreview_)
                linhasPreview_ << QString();
        }
    }
    linhasPaginaPreview_ = 0;
    ++PageNumber;
    LineNumber = 0;
    // Marks the new page as untouched, so CabecalhoPagina does not feed the paper a second time.
    topo_ = true;
}

bool TPrintFast::CopiaParaPorta(const QString& arquivo)
{
    // A queue takes precedence over the port. For a port, the spool is appended whole, and a
    // failure to open, write or flush gives false.
    if (!fila_.isEmpty())
        return EnviaFilaCups(*Cups(), fila_, arquivo);
    if (dispositivo_.isEmpty())
        return false;
    QFile porta(CaminhoPorta(dispositivo_));
    QFile spool(arquivo);
    return spool.open(QIODevice::ReadOnly) && porta.open(QIODevice::WriteOnly | QIODevice::Append)
           && porta.write(spool.readAll()) >= 0 && porta.flush();
}

void TPrintFast::ImprimeTermica()
{
    // The copy ends before the spool goes: nothing is deleted under a copy still running.
    if (!CopiaParaPorta(ArquivoSpool())) {
        MostraMensagem(kImpressoraOcupada, mtAlerta);
        return;
    }
    MostraMensagem(QStringLiteral("Printed Termic"), mtInformacao);
}

void TPrintFast::FinalizaImpressao()
{
    // Closing writes out what is still buffered, so the spool is complete before anything below
    // reads it.
    if (saida_)
        saida_->close();
    saida_ = nullptr;
    filePage_.Encerra();
    // Just one delivery is made: the preview comes before Windows printing, then thermal, then the
    // plain copy. A job written straight to the port has no spool and needs none.
    if (Preview || Windows.PrintForWindows) {
        if (Preview)
            Dialogos::PreviewPrintFast.Abre(*this);
        else if (!Dialogos::ImprimeWindowsPrintFast.Abre(*this))
            MostraMensagem(kImpressoraOcupada, mtAlerta);
    } else if (PrinterTermic) {
        ImprimeTermica();
    } else if (spool_ && !CopiaParaPorta(ArquivoSpool())) {
        MostraMensagem(kImpressoraOcupada, mtAlerta);
    }
    // Resetting deletes the spool, so it comes after the deliveries. The page file is removed only
    // when its name was derived from the spool; one named in ArquivoPaginas stays.
    spool_.reset();
    if (ArquivoPaginas.isEmpty())
        filePage_.Apaga();
}
