#pragma once
// The text-report printing component: the caller starts a job, writes texts at columns and
// ends lines; the component pages them (with an optional page header), translates the
// accented letters for matrix printers, writes the job to the printer port or to a spool
// file, keeps the page index, and at the end shows the preview, prints through the system
// printer or copies the spool to a thermal printer. The job's state lives in the instance.
#include "core/controle/Dialogos.h"
#include "fiscal/CodigosImpressora.h"
#include "fiscal/FilaImpressao.h"
#include "fiscal/FilePage.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class QTemporaryFile;

struct THeaderData {
    int FirstPage = 1;
    bool PrintDateTime = true;
    bool PrintPageNumber = true;
    QString Title1, Title2, Title3, Title4;
    QString Left2, Right2, Left3, Right3, Left4, Right4;
    // "text,column;text,column": each text at its column, the last one ends the line.
    QString ColHeader1, ColHeader2, ColHeader3;
};

enum TOrientacao { poPortrait, poLandscape };

struct TPrintWin {
    bool PrintForWindows = false;
    QString Font = QStringLiteral("Courier New");
    int LineSpace = 20;
    TOrientacao Orientation = poPortrait;
};

class TPrintFast {
public:
    TPrintFast();
    ~TPrintFast();
    TPrintFast(const TPrintFast&) = delete;
    TPrintFast& operator=(const TPrintFast&) = delete;

    std::function<void(TPrintFast& sender, int& novaPagina)> OnBeforeNewPage;
    bool PageHeader = true;
    int PageNumber = 0;
    int LineNumber = 0;
    TPrinterName PrinterName = pfEpson9pinos;
    THeaderData HeaderData;
    bool Preview = false;
    int QtLines = 60;
    int LinesHeader = 0;
    int LinesFooter = 0;
    int PageWidth = 80;
    // A device or file; "LPT1" and "LPT2" are the parallel ports, Windows paths are mapped.
    // Empty: the port of the default printer, taken when the job starts.
    QString PrinterPort;
    TPrintWin Windows;
    bool PrinterTermic = false;
    bool Paisagem = false;
    int Zoom = 0;

    // The page index; empty: none is kept after the job.
    QString ArquivoPaginas;
    // ";"-separated page numbers to print; empty (or ImprimeTodas) prints every page.
    QString Paginas;
    bool ImprimeTodas = true;
    int TamFonteWin = 0;                     // 0 fits the font to the page
    QString Sistema, OpcaoMenu, ConfigLocal; // the print settings' key

    int PRow() const { return LineNumber; }
    int PCol() const { return pcol_; }
    const TCodigosImpressora& Codigos() const { return codigos_; }

    // False (after the message) when the output cannot be opened.
    bool IniciaImpressao();
    void Imprime(const QByteArray& prefixo, const QString& texto, int coluna, bool fimLinha);
    void NovaPagina();
    void FinalizaImpressao();

    // What the preview shows: the untranslated lines, pages padded to QtLines + 1.
    const QStringList& LinhasPreview() const { return linhasPreview_; }
    QString ArquivoSpool() const;

    bool PaginaSelecionada(int pagina) const;
    bool PaginaNaLista(int pagina) const;
    static QString RepeteCaractere(QChar c, int n) { return QString(n, c); }
    // The device or file a port name stands for.
    static QString CaminhoPorta(const QString& porta);

    // The print system that names the default printer and takes the jobs of a printer without
    // a local port; tests put their own.
    static TCups*& Cups();

private:
    void AntesNovaPagina();
    void CabecalhoPagina();
    void LinhaCabecalho(const QString& esquerda, const QString& titulo, const QString& direita);
    void CabecalhoColunas(const QString& cabecalho);
    void Escreve(const QByteArray& bytes);
    bool Spool() const;
    bool AbreSpool();
    void ImprimeTermica();
    bool CopiaParaPorta(const QString& arquivo);

    std::unique_ptr<QTemporaryFile> spool_;
    // The job's port: PrinterPort, or the default printer's device or else its queue.
    QString dispositivo_;
    QString fila_;
    QFile porta_;
    QFileDevice* saida_ = nullptr;
    TFilePage filePage_;
    TCodigosImpressora codigos_;
    QString linha_;
    int coluna_ = 0;
    int pcol_ = 0;
    bool topo_ = true;
    bool dentroEvento_ = false;
    int linhasPaginaPreview_ = 0;
    QStringList linhasPreview_;
};

namespace Dialogos {
// TPFPreview: shows the finished job, from which the operator prints it.
extern TDialogo<void(TPrintFast& job)> PreviewPrintFast;
// TRPFQReport: prints the job's lines through the system printer; False when it could not.
extern TDialogo<bool(TPrintFast& job)> ImprimeWindowsPrintFast;
} // namespace Dialogos
