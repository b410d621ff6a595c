#pragma once
// TFTurno: the work shift of the run, 0 to 4; 0 (also Esc) ends the program for the caller.
#include <QtWidgets/QDialog>

class QButtonGroup;
class QGroupBox;

class TFTurno : public QDialog {
    Q_OBJECT
public:
    explicit TFTurno(QWidget* parent = nullptr);

    // The shift chosen: Enter keeps the selection, Esc answers 0.
    static int SelecionaTurno(QWidget* dono);
    int Turno() const { return turno_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void RgTurnoClick(int indice);

    QGroupBox* RgTurno;
    QButtonGroup* opcoes_;
    int turno_ = 0;
};
