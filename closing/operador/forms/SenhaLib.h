#pragma once
// TFSenhaLib: the supervisor's release password. One dialog per question; callers reach it
// through TControlePDV::SolicitaLiberacao or the rights helper, never by building it.
#include "closing/kit/forms/PosDialog.h"

class QLineEdit;
class QPushButton;

class TFSenhaLib : public PosDialog {
    Q_OBJECT
public:
    explicit TFSenhaLib(QWidget* parent = nullptr);

    // Shows the dialog; true only when it was confirmed (OK or Enter) with the release
    // password. Any other close answers false after "Senha Incorreta!".
    bool ConfereSenha();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QLineEdit* EdtSenha;
    QPushButton* btOkReceber;
    QPushButton* btCancReceber;
};
