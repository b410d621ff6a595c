#pragma once
// "Itens não baixados": before closing a sale that came from a quote, the operator confirms
// that the quote's items which did not pass the checkout were delivered.
#include <QtWidgets/QDialog>

class QPushButton;
class QTableWidget;
struct TItemNaoBaixado;

class TFItensNaoBaixados : public QDialog {
    Q_OBJECT
public:
    explicit TFItensNaoBaixados(QWidget* parent = nullptr);

    void Limpa();
    void AdicionaLinha(const QString& descricao, const QString& quantidade, const QString& codigo);
    // True for "Sim - F4".
    static bool Confirma(const QList<TItemNaoBaixado>& itens);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QTableWidget* GridProdutos = nullptr;
    QPushButton* BtSim = nullptr;
    QPushButton* BtNao = nullptr;
};

void RegistraItensNaoBaixados();
