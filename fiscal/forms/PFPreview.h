#pragma once
// TPFPreview, "Visualização de Impressão": the finished text report, from which the
// operator prints it again (all or the selection), prints it through the system printer,
// saves it as text or searches it.
#include <QtWidgets/QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPrintPreviewWidget;
class QPrinter;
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
    QPushButton* Botao(const char* nome, const QString& texto);

    TPrintFast& job_;
};

// The preview and the system-printer output of every text report.
void RegistraPreviewPrintFast();
