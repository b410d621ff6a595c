/*
 * Shows a finished print job as plain text or as painted pages, and prints, saves or searches it.
 * CkWindows picks the mode: toggling it runs AlternaWindows, which swaps the two views and asks
 * the preview widget for new pages. That widget calls back into Pinta to paint them and into
 * MostraPagina to refresh page number, zoom and scroll position. The job is held by reference and
 * must outlive the dialog, because the spins write font size and zoom into it and done saves them.
 * RegistraPreviewPrintFast hooks the dialog and direct printing into the print job code.
 */
#include "fiscal/forms/PFPreview.h"

#include "core/config/Mensagem.h"
#include "fiscal/PrintFast.h"
#include "fiscal/RelatorP.h"
#include "fiscal/forms/RPFQReport.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>
#include <QtCore/QSignalBlocker>
#include <QtGui/QKeyEvent>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

TPFPreview::TPFPreview(TPrintFast& job, QWidget* parent) : QDialog(parent), job_(job)
{
    setObjectName(QStringLiteral("PFPreview"));
    setWindowTitle(QStringLiteral("Visualização de Impressão"));
    auto* layout = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    layout->addLayout(barra);
    connect(Botao("BtSair", QStringLiteral("Sair do Preview de Impressão")), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(Botao("BtImprime", QStringLiteral("Imprime Relatório")), &QPushButton::clicked, this,
            &TPFPreview::ImprimeTexto);
    connect(Botao("BtSalva", QStringLiteral("Salvar em Arquivo TXT")), &QPushButton::clicked, this, [this] {
        const QString arquivo = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("*.txt"));
        if (!arquivo.isEmpty())
            SalvaTexto(arquivo);
    });
    connect(Botao("BtLocaliza", QStringLiteral("Localizar")), &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString texto =
            QInputDialog::getText(this, QStringLiteral("Localizar"), QString(), QLineEdit::Normal, QString(), &ok);
        if (ok && !texto.isEmpty())
            Localiza(texto);
    });
    connect(Botao("BtImpressora", QStringLiteral("Selecionar Impressora")), &QPushButton::clicked, this,
            &TPFPreview::SelecionaImpressora);
    CkWindows = new QCheckBox(QStringLiteral("Im&prime para Windows"), this);
    CkWindows->setObjectName(QStringLiteral("CkWindows"));
    barra->addWidget(CkWindows);
    // findChildren also descends into nested widgets, so this loop has to run before
    // CriaPainelWindows; later it would pull the page and zoom buttons into this row too.
    for (QWidget* w : findChildren<QPushButton*>())
        barra->addWidget(w);
    barra->addStretch();
    // The page and zoom controls take a row of their own: with the buttons above in one row
    // the window would be wider than a till's display.
    CriaPainelWindows(layout);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setFont(QFont(job_.Windows.Font));
    RichEdit1->setPlainText(job_.LinhasPreview().join(QLatin1Char('\n')));
    layout->addWidget(RichEdit1);
    // The preview paints on the dialog's own impressora_, the same printer object the print
    // dialogs change, so a newly chosen printer or paper shows up at the next update.
    Visualizacao = new QPrintPreviewWidget(&impressora_, this);
    Visualizacao->setObjectName(QStringLiteral("Visualizacao"));
    Visualizacao->hide();
    layout->addWidget(Visualizacao);
    // Until the operator moves the view, it keeps the report's first lines in sight, also as
    // the window opens to the whole display and the fitted page grows.
    if (auto* vista = Visualizacao->findChild<QGraphicsView*>())
        connect(vista->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { noInicio_ = false; });
    connect(Visualizacao, &QPrintPreviewWidget::paintRequested, this, &TPFPreview::Pinta);
    connect(Visualizacao, &QPrintPreviewWidget::previewChanged, this, &TPFPreview::MostraPagina);
    connect(CkWindows, &QCheckBox::toggled, this, &TPFPreview::AlternaWindows);
    // Only a change made in the spin itself gets here, since MostraZoom blocks its signals. The
    // value is a percentage: 150 becomes a factor of 1.5.
    connect(Zoom, &QSpinBox::valueChanged, this, [this](int valor) {
        noInicio_ = false;
        job_.Zoom = valor;
        Visualizacao->setZoomFactor(valor / 100.0);
    });
    connect(Fonte, &QSpinBox::valueChanged, this, [this](int valor) {
        // TamFonteWin may be 0, meaning a fitted size, while the spin shows the size that was
        // found, say 9. Stepping to 10 then stores 10, and the repaint uses it instead of fitting
        // again.
        if (valor == job_.TamFonteWin)
            return;
        job_.TamFonteWin = valor;
        Visualizacao->updatePreview();
    });
    // This stays after all the widgets and connections: for a job set to the system printer it
    // emits toggled and runs AlternaWindows, which uses them. For other jobs the box is already
    // unchecked, nothing is emitted and the text view stays.
    CkWindows->setChecked(job_.Windows.PrintForWindows);
    setWindowState(Qt::WindowMaximized);
}

TPFPreview::~TPFPreview() = default;

// The page navigation, the zoom buttons and spins and the page status: shown only while
// printing through the system printer.
void TPFPreview::CriaPainelWindows(QVBoxLayout* layout)
{
    painelWindows_ = new QWidget(this);
    painelWindows_->setObjectName(QStringLiteral("PainelWindows"));
    auto* painel = new QHBoxLayout(painelWindows_);
    painel->setContentsMargins(0, 0, 0, 0);
    const auto botao = [this, painel](const char* nome, const QString& texto, auto acao) {
        auto* b = new QPushButton(texto, painelWindows_);
        b->setObjectName(QLatin1String(nome));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed elsewhere
        // in the window could then click one.
        b->setAutoDefault(false);
        painel->addWidget(b);
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    // The page arrows say what they do in their hint, as a print preview's arrows do.
    const auto seta = [&](const char* nome, QStyle::StandardPixmap icone, const QString& dica, auto acao) {
        QPushButton* b = botao(nome, QString(), acao);
        b->setIcon(style()->standardIcon(icone));
        b->setToolTip(dica);
        b->setAccessibleName(dica);
    };
    seta("BtPrimeira", QStyle::SP_MediaSkipBackward, QStringLiteral("Vai para a primeira página"),
         [this] { VaiParaPagina(1); });
    seta("BtAnterior", QStyle::SP_MediaSeekBackward, QStringLiteral("Vai para a página anterior"),
         [this] { VaiParaPagina(Visualizacao->currentPage() - 1); });
    seta("BtProxima", QStyle::SP_MediaSeekForward, QStringLiteral("Vai para a próxima página"),
         [this] { VaiParaPagina(Visualizacao->currentPage() + 1); });
    seta("BtUltima", QStyle::SP_MediaSkipForward, QStringLiteral("Vai para a última página"),
         [this] { VaiParaPagina(Visualizacao->pageCount()); });
    LbPagina = new QLabel(painelWindows_);
    LbPagina->setObjectName(QStringLiteral("LbPagina"));
    painel->addWidget(LbPagina);
    botao("BtTamanhoNatural", QStringLiteral("Tamanho natural"),
          [this] { AplicaZoom(ZoomPredefinido::TamanhoNatural); });
    botao("BtPaginaCompleta", QStringLiteral("Página completa"),
          [this] { AplicaZoom(ZoomPredefinido::PaginaCompleta); });
    botao("BtLarguraPagina", QStringLiteral("Ajustar à largura da página"),
          [this] { AplicaZoom(ZoomPredefinido::LarguraPagina); });
    Zoom = new QSpinBox(painelWindows_);
    Zoom->setObjectName(QStringLiteral("Zoom"));
    Zoom->setRange(1, 800);
    Fonte = new QSpinBox(painelWindows_);
    Fonte->setObjectName(QStringLiteral("Fonte"));
    Fonte->setRange(1, 20);
    painel->addWidget(Zoom);
    painel->addWidget(Fonte);
    painel->addStretch();
    painelWindows_->hide();
    layout->addWidget(painelWindows_);
}

void TPFPreview::VaiParaPagina(int pagina)
{
    // Cleared before the move, so that a MostraPagina call caused by it does not scroll back to
    // the top.
    noInicio_ = false;
    // The arrows pass their target unchecked, so it is limited here: with 5 pages, 0 becomes 1 and
    // 6 becomes 5. The inner qMax keeps the upper limit at 1 or more while there are no pages yet,
    // as qBound needs its limits in order.
    Visualizacao->setCurrentPage(qBound(1, pagina, qMax(1, Visualizacao->pageCount())));
    LbPagina->setText(QStringLiteral("%1/%2").arg(Visualizacao->currentPage()).arg(Visualizacao->pageCount()));
}

// Unlike the spin's handler, this leaves job_.Zoom alone; the zoom chosen here reaches the job
// when done reads it back from the spin.
void TPFPreview::AplicaZoom(ZoomPredefinido zoom)
{
    noInicio_ = false;
    switch (zoom) {
    case ZoomPredefinido::TamanhoNatural:
        Visualizacao->setZoomFactor(1.0);
        break;
    case ZoomPredefinido::PaginaCompleta:
        Visualizacao->fitInView();
        break;
    case ZoomPredefinido::LarguraPagina:
        Visualizacao->fitToWidth();
        break;
    }
    MostraZoom();
}

// The system printer the preview and its printing use.
void TPFPreview::SelecionaImpressora()
{
    QPrintDialog dialogo(&impressora_, this);
    // In text mode no refresh is needed, because AlternaWindows asks for one when the operator
    // switches over.
    if (dialogo.exec() == QDialog::Accepted && CkWindows->isChecked())
        Visualizacao->updatePreview();
}

QPushButton* TPFPreview::Botao(const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

namespace {

// Copies what painting needs out of the job, for the preview and for direct printing alike. A
// tamFonte of 0 asks PintaRelatorio to fit the font; the fitted size lands in this copy and the
// job keeps its 0.
TRelatorioTexto RelatorioDoJob(const TPrintFast& job)
{
    TRelatorioTexto r;
    r.linhas = job.LinhasPreview();
    r.linhasPagina = job.QtLines + 1; // the preview's pages carry one line more
    r.largura = job.PageWidth;
    r.fonte = job.Windows.Font;
    r.tamFonte = job.TamFonteWin;
    r.paisagem = job.Paisagem;
    return r;
}

} // namespace

// Serves both the preview's repaint requests and the real print from ImprimeTexto, so both get the
// same pages from the same job data.
void TPFPreview::Pinta(QPrinter* impressora)
{
    TRelatorioTexto r = RelatorioDoJob(job_);
    PintaRelatorio(*impressora, r);
    // The spin has to show the size just used without its handler running. With a job size of 0
    // and a fitted 9, the handler would store 9 as the job's size and ask for another repaint from
    // within this one.
    Fonte->blockSignals(true);
    Fonte->setValue(r.tamFonte);
    Fonte->blockSignals(false);
}

void TPFPreview::MostraPagina()
{
    LbPagina->setText(QStringLiteral("%1/%2").arg(Visualizacao->currentPage()).arg(Visualizacao->pageCount()));
    // The job's zoom (or the page's width) is the first view only; the buttons and the spin
    // change it afterwards, and each change of the view comes back here.
    if (!zoomAplicado_) {
        // Set before the zoom calls, so that a previewChanged raised by them would not apply the
        // first zoom again.
        zoomAplicado_ = true;
        if (job_.Zoom > 0)
            Visualizacao->setZoomFactor(job_.Zoom / 100.0);
        else
            Visualizacao->fitToWidth();
    }
    // Setting the bar's value in code does not emit actionTriggered, so this scroll is not taken
    // for the operator's and noInicio_ stays true.
    if (auto* vista = Visualizacao->findChild<QGraphicsView*>(); vista && noInicio_) {
        QScrollBar* barra = vista->verticalScrollBar();
        if (barra->value() != barra->minimum())
            barra->setValue(barra->minimum());
    }
    MostraZoom();
}

// The spin shows the view's zoom without zooming again: a fitted view stays fitted as the
// window changes.
void TPFPreview::MostraZoom()
{
    const QSignalBlocker bloqueio(Zoom);
    // The spin holds whole percentages, so a fitted factor of 0.634 shows as 63.
    Zoom->setValue(qRound(Visualizacao->zoomFactor() * 100));
}

void TPFPreview::AlternaWindows(bool windows)
{
    RichEdit1->setVisible(!windows);
    Visualizacao->setVisible(windows);
    painelWindows_->setVisible(windows);
    // Saving and searching belong to the text view and are hidden with it. The buttons are looked
    // up by object name, so these names must match those given in the constructor.
    for (const char* nome : {"BtSalva", "BtLocaliza"})
        if (auto* b = findChild<QPushButton*>(QLatin1String(nome)))
            b->setVisible(!windows);
    if (windows) {
        // Stands in until the new pages are ready and MostraPagina writes the page count over it.
        LbPagina->setText(QStringLiteral("Aguarde..."));
        Visualizacao->updatePreview();
    }
}

bool TPFPreview::Localiza(const QString& texto)
{
    // A match is left selected and the next search goes on from there, without wrapping to the
    // top. ImprimeTexto sees that match as a selection and offers to print it alone.
    if (RichEdit1->find(texto))
        return true;
    MostraMensagem(QStringLiteral("Texto não encontrado!"), mtInformacao);
    return false;
}

bool TPFPreview::SalvaTexto(const QString& arquivo) const
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Each line, the last one included, ends in CR LF, and an existing file is replaced as a
    // whole.
    for (const QString& linha : job_.LinhasPreview())
        f.write(plataforma::ParaCp1252Substituindo(linha) + "\r\n");
    return f.flush();
}

void TPFPreview::ImprimeTexto()
{
    // In system-printer mode the pages are painted straight to the chosen printer, and a text
    // selection plays no part.
    if (CkWindows->isChecked()) {
        QPrintDialog dialogo(&impressora_, this);
        if (dialogo.exec() == QDialog::Accepted)
            Pinta(&impressora_);
        return;
    }
    QStringList linhas = job_.LinhasPreview();
    // selectedText separates lines with U+2029 instead of a newline, which is why the selection is
    // split on ParagraphSeparator below.
    const QString selecao = RichEdit1->textCursor().selectedText();
    if (!selecao.isEmpty()
        && MostraMensagem(QStringLiteral("Imprimir apenas o Texto Selecionado ?"), mtConfirmacao, mbSimNao) == mrSim)
        linhas = selecao.split(QChar::ParagraphSeparator);
    // The reprint runs as a job of its own, so job_ and its lines stay as they are. It takes over
    // only the printer's port and name.
    TPrintFast reimpressao;
    reimpressao.PageHeader = false;
    reimpressao.PrinterPort = job_.PrinterPort;
    reimpressao.PrinterName = job_.PrinterName;
    reimpressao.ArquivoPaginas.clear();
    if (!reimpressao.IniciaImpressao())
        return;
    for (const QString& linha : linhas)
        reimpressao.Imprime({}, linha, 0, true);
    reimpressao.FinalizaImpressao();
}

void TPFPreview::keyPressEvent(QKeyEvent* evento)
{
    // A key the read-only text does not use can travel up to the dialog, so the focus test keeps P
    // from switching modes while the operator is in the text.
    if (evento->key() == Qt::Key_P && !RichEdit1->hasFocus()) {
        CkWindows->toggle();
        return;
    }
    QDialog::keyPressEvent(evento); // Esc leaves
}

// Esc, the exit button and closing the window all end here through reject, so this one place
// covers every way out. A failed save only shows a warning and the dialog still closes.
void TPFPreview::done(int resultado)
{
    if (CkWindows->isChecked()) {
        // The spins hold the values in effect, so a fitted size becomes a fixed one: a job that
        // came with 0 and was fitted to 9 leaves with 9.
        job_.TamFonteWin = Fonte->value();
        job_.Zoom = Zoom->value();
        QString erro;
        if (!GravaRelatorP(job_, erro))
            MostraMensagem(QStringLiteral("Ocorreu um erro ao tentar salvar as configurações de impressão:\r") + erro,
                           mtAlerta);
    }
    QDialog::done(resultado);
}

void RegistraPreviewPrintFast()
{
    Dialogos::PreviewPrintFast.Registra([](TPrintFast& job) {
        // exec returns only when the window is closed, so the preview never outlives the job it
        // refers to.
        TPFPreview preview(job);
        preview.exec();
    });
    Dialogos::ImprimeWindowsPrintFast.Registra([](TPrintFast& job) {
        // No dialog is shown here; a default-constructed QPrinter prints with the system's default
        // printer.
        QPrinter impressora;
        TRelatorioTexto r = RelatorioDoJob(job);
        // Zero pages means the painter could not start on the printer. An empty report still
        // counts one blank page and so reports success.
        return PintaRelatorio(impressora, r) > 0;
    });
}
