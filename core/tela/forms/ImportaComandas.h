#pragma once
// "Importação de Comandas": the operator collects open comandas by reference and confirms
// them into the coupon. The rules live in TImportaComandasModelo.
#include "core/tela/ImportaComandasModelo.h"

#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

class TFImportaComandas : public QDialog {
    Q_OBJECT
public:
    explicit TFImportaComandas(QWidget* parent = nullptr);

    // Shown modally; True when the comandas were imported.
    static bool Importa();
    const TImportaComandasModelo& Modelo() const { return modelo_; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void AdicionaComanda();
    void BtnInserirComandaClick();
    void ExcluiComanda();
    void BtOkClick();
    void AtualizaGrade();
    bool FormKeyDown(int tecla);

    TImportaComandasModelo modelo_;
    QLineEdit* edtComanda = nullptr;
    QTableWidget* GridComandasEmAberto = nullptr;
    QPushButton* btnInserirComanda = nullptr;
    QPushButton* btnExcluirComanda = nullptr;
    QPushButton* btCanc = nullptr;
    QPushButton* btOk = nullptr;
};

void RegistraImportaComandas();
