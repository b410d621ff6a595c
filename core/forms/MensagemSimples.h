#pragma once
// The program's plain message box: the kind's caption, the message and the till's buttons
// ("F4 -Ok", or "&Sim - F4" and "&Não - F5"). F4 answers Ok or Sim, F5 answers Não; no
// button is a default button, so Enter, Space and Esc answer nothing; closing the window
// answers mrCancelado.
#include <QtWidgets/QDialog>

class QPushButton;

class TFMensagemSimples : public QDialog {
    Q_OBJECT
public:
    TFMensagemSimples(const QString& texto, int tipo, int botoes, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

public slots:
    void reject() override; // only the window's close button gets here

private:
    QPushButton* CriaBotao(const QString& nome, const QString& texto, int resposta, bool visivel);

    QPushButton* btOk_;
    QPushButton* btSim_;
    QPushButton* btCanc_;
};

// Presenter for DefineApresentadorMensagem: shows the box modally and returns its answer.
int ApresentaMensagemSimples(const QString& texto, int tipo, int botoes);
