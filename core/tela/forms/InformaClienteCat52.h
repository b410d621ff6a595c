#pragma once
// TFInformaClienteCat52: the consumer's CPF or CNPJ asked before the first item of a coupon.
#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

class TFInformaClienteCat52 : public QDialog {
    Q_OBJECT
public:
    explicit TFInformaClienteCat52(QWidget* parent = nullptr);

    void BtOkClick();
    const QString& Documento() const { return documento_; }

    // Shows the dialog modally: the masked document, or empty when none was accepted.
    static QString InformaDocumento();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QLineEdit* edtCnpjCpf;
    QPushButton* BtOk;
    QString documento_;
};

// Registers the dialog with the sale core's dialog seam.
void RegistraInformaClienteCat52();
