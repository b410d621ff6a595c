#pragma once
// TFGeraSintegraECF, "Sintegra": month and year of the type-60 records the printer writes
// and the database stores. Enter moves on, Up moves back, Esc closes, F4 runs; the year is
// completed when it is left.
#include "closing/kit/forms/PosDialog.h"

class QLabel;
class QPushButton;
class TNumEdit;

class TFGeraSintegraECF : public PosDialog {
    Q_OBJECT
public:
    explicit TFGeraSintegraECF(QWidget* parent = nullptr);

    TNumEdit* NMes;
    TNumEdit* NAno;
    QPushButton* btOk;
    QLabel* LbFrente;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    // The run; the dialog closes only after it succeeded.
    bool PodeConfirmar() override;

private:
    void NAnoExit();
};
