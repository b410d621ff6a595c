#pragma once
// TFFormMessage: the program's message dialog. The kind's caption and icon, the text
// (a carriage return starts a new line), and "F4 -Ok" or the pair "&Sim - F4" / "&Não - F5".
// F4 answers the visible Ok or Sim button, F5 the Não button; no button is a default button
// (a plain button outside the visible area holds the focus), so Enter and Space answer
// nothing; the close box answers mrCancelado. The dialog grows from 178 x 81 to fit the
// text and never shrinks below it. Keys typed before it was on screen answer nothing
// (TeclasAntecipadas.h).
#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;
class QWidget;
class TTeclasAntecipadas;

class TFFormMessage : public QDialog {
    Q_OBJECT
public:
    explicit TFFormMessage(QWidget* parent = nullptr);

    // Fills the dialog for one message (steps 2 to 4 of showing it).
    void Prepara(const QString& texto, int tipo, int botoes);

protected:
    bool event(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

public slots:
    void reject() override;

private:
    QLabel* CriaIcone(const char* nome, int icone);
    QPushButton* CriaBotao(QWidget* pai, const char* nome, const QString& texto, int resposta);
    void Ajusta();

    QLabel* imgErro_;
    QLabel* imgAlerta_;
    QLabel* imgInformacao_;
    QLabel* imgConfirmation_;
    QLabel* vpLabel_;
    QPushButton* btOk_;
    QWidget* panelSimNao_;
    QPushButton* btSim_;
    QPushButton* btCanc_;
    TTeclasAntecipadas* antecipadas_;
};

// The presenter for DefineApresentadorMensagem. While the dialog is shown an input block
// is lifted and a held busy token given back (so a queued item step can run); both are
// restored afterwards.
int ApresentaFormMessage(const QString& texto, int tipo, int botoes);
