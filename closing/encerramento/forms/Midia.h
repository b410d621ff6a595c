#pragma once
// TFMidia: how the customer came to know the shop, asked before a sale is finalised.
#include "closing/kit/forms/PosDialog.h"

class CodeLookupWidget;
class QComboBox;
class QLineEdit;
class QPushButton;

class TFMidia : public PosDialog {
    Q_OBJECT
public:
    explicit TFMidia(QWidget* parent = nullptr);

    // True at once when the shop does not ask (ParaTlm.PedirMidiaPDV) or the sale comes
    // from an imported order, which carries its own media. Otherwise true only when the
    // dialog closed with OK, the code then written into the closing record.
    static bool PerguntaMidia(QWidget* dono);

private:
    // Enter on the code, and again at OK: a typed code must be registered (the database
    // tells why not); an empty one is accepted at OK and, on Enter, opens the list.
    bool ValidaMidia();

    QLineEdit* CodigoMidia;
    QComboBox* MostraMidia;
    QPushButton* btOk;
    QPushButton* btCancelar;
    CodeLookupWidget* midias_;
};
