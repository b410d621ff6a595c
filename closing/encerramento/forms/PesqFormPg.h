#pragma once
// TFPesqFormPg: the picker of the shop's payment forms, offered by the closing screen when
// the sale may be priced by the form's table.
#include "closing/kit/forms/SearchDialog.h"

#include <memory>

class QPushButton;
class TFormaPagto;

class TFPesqFormPg : public SearchDialog {
    Q_OBJECT
public:
    explicit TFPesqFormPg(QWidget* parent = nullptr);

    // The form of the row confirmed, or null (cancelled, or none registered: then after
    // the message, without showing the dialog).
    std::unique_ptr<TFormaPagto> SelecionaFormaPagto();

private:
    QPushButton* BtOk;
    QPushButton* BtCancelar;
};
