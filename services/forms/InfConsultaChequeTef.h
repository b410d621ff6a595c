#pragma once
// The cheque's data for a SiTef cheque consultation: eight fields, each zero-padded to its
// width when left; Enter and Up move between them, F4 confirms, Esc cancels, "&Voltar"
// sends the library one step back.
#include "services/DialogosTef.h"

#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;

class TFInfConsultaChequeTEF : public QDialog {
    Q_OBJECT
public:
    explicit TFInfConsultaChequeTEF(QWidget* parent = nullptr);
    TRespostaTef Solicita(const QString& titulo);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QLabel* LbTitulo;
    QList<QLineEdit*> campos_;
};
