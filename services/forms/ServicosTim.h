#pragma once
// Which of the operator's services were sold with the sale being closed: a check list of
// every service, ticked from the sale's earlier choice.
#include "closing/kit/forms/PosDialog.h"

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class TColServicosTim;

class TFServicosTim : public PosDialog {
    Q_OBJECT
public:
    explicit TFServicosTim(QWidget* parent = nullptr);

    // The ticked services in list order on OK; null when cancelled, the sale keeping `atuais`.
    std::unique_ptr<TColServicosTim> SelecionaServicos(const TColServicosTim& todos, const TColServicosTim* atuais);

private:
    QLabel* LbTitulo;
    QLabel* LbTituloSombra;
    QListWidget* ListaServicosTim;
    QPushButton* BtOk;
    QPushButton* BtCancelar;
};

// Puts the dialog on the closing screen's opening, over the data module's services.
void RegistraServicosTim();
