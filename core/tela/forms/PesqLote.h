#pragma once
// "Lotes do Produto": the operator spreads an item's quantity over the product's lots.
// The rules live in TPesqLoteModelo.
#include "core/tela/PesqLoteModelo.h"

#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;
class TProduto;

class TFPesqLote : public QDialog {
    Q_OBJECT
public:
    explicit TFPesqLote(QWidget* parent = nullptr);

    // Shown modally over the item; True when a distribution was confirmed.
    bool SelecionaLotes(TProduto& item);
    static bool Seleciona(TProduto& item);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void Preenche();
    void AtualizaTotais();
    void EnterLinha(int linha);
    void BtOkClick();
    bool FormKeyDown(QObject* alvo, int tecla);

    TPesqLoteModelo modelo_;
    TProduto* item_ = nullptr;
    QTableWidget* GridLotes = nullptr;
    QLineEdit* TotalItens = nullptr;
    QLineEdit* TotalLotes = nullptr;
    QPushButton* BtOk = nullptr;
    QPushButton* BtCancelar = nullptr;
};

void RegistraPesqLote();
