#pragma once
// TFPesqGrade: the grade (size, colour, or a pair of sub-grades) of an item sold by grade,
// written into the item.
#include "closing/kit/forms/SearchDialog.h"

class QPushButton;
class TProduto;

class TFPesqGrade : public SearchDialog {
    Q_OBJECT
public:
    explicit TFPesqGrade(QWidget* parent = nullptr);

    // Confirmed: the grade's code and text, and its price when it has one of its own.
    // Cancelled: grade "0000" and no text, the price as it was.
    void SelecionaGrade(TProduto& item);

private:
    QPushButton* btOk;
    QPushButton* btCanc;
};
