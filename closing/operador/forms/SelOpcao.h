#pragma once
// TFSelOpcao: a choice between two options, by their buttons.
#include <QtWidgets/QDialog>

class QPushButton;

class TFSelOpcao : public QDialog {
    Q_OBJECT
public:
    explicit TFSelOpcao(QWidget* parent = nullptr);

    // 1 or 2 for the button pressed, 0 when the dialog was left with Esc. May be asked again.
    int SelecionaOpcao(const QString& opcao1, const QString& opcao2);
    static int Seleciona(const QString& opcao1, const QString& opcao2, QWidget* dono);

private:
    void Escolhe(int opcao);

    QPushButton* BtOpcao1;
    QPushButton* BtOpcao2;
    int opcao_ = 0;
};
