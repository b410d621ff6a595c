#pragma once
// TPFPreview, "Visualização de Impressão": the finished text report, from which the
// operator prints it again (all or the selection), prints it through the system printer,
// saves it as text or searches it.
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QDialog>

class QCheckBox;
class QVBoxLayout;
class QPlainTextEdit;
class QPrintPreviewWidget;
class QPushButton;
class QSpinBox;
class QLabel;
class TPrintFast;

class TPFPreview : public QDialog {
    Q_OBJECT
public:
    explicit TPFPreview(TPrintFast& job, QWidget* parent = nullptr);
    ~TPFPreview() override;

    QPlainTextEdit* RichEdit1;
    QCheckBox* CkWindows;
    QPrintPreviewWidget* Visualizacao;
    QLabel* LbPagina;
    QSpinBox* Zoom;
    QSpinBox* Fonte;

    // Moves within the first and the last page and shows "page/count".
    void VaiParaPagina(int pagina);
    enum class ZoomPredefinido { TamanhoNatural, PaginaCompleta, LarguraPagina };
    // The zoom buttons; the resulting zoom is shown in Zoom.
    void AplicaZoom(ZoomPredefinido zoom);

    // Searches from the end of the selection; False after "Texto não encontrado!".
    bool Localiza(const QString& texto);
    // Prints the selection alone when there is one and the operator says so, else all.
    void ImprimeTexto();
    bool SalvaTexto(const QString& arquivo) const;
    void AlternaWindows(bool windows);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    // Leaving in system-printer mode keeps the font size and zoom for the next time.
    void done(int resultado) override;

private:
    void Pinta(QPrinter* impressora);
    void MostraPagina();
    void MostraZoom();
    void SelecionaImpressora();
    QPushButton* Botao(const char* nome, const QString& texto);
    void CriaPainelWindows(QVBoxLayout* layout);

    TPrintFast& job_;
    QPrinter impressora_;
    QWidget* painelWindows_ = nullptr;
    bool zoomAplicado_ = false;
    // The view shows the first page's top until the operator moves it.
    bool noInicio_ = true;
};

// The preview and the system-printer output of every text report.
void RegistraPreviewPrintFast();
