#pragma once
// A SiTef message too long for a message box, in a read-only text box; F4 closes it.
#include <QtWidgets/QDialog>

class QTextEdit;

class TFInfConsultaCDC : public QDialog {
    Q_OBJECT
public:
    explicit TFInfConsultaCDC(QWidget* parent = nullptr);
    void Mostra(const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QTextEdit* Mensagem;
};
