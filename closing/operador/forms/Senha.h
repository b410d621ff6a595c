#pragma once
// TFSenha: the operator login, shown modally at the sale screen's first activation. The
// rules are TLoginOperador's; the form only moves the fields in and out.
#include "closing/operador/LoginOperador.h"

#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

class TFSenha : public QDialog {
    Q_OBJECT
public:
    explicit TFSenha(QWidget* parent = nullptr);

    void BtOkClick();
    void BtCancelarClick();
    void BtMenuFiscalClick();

    // Opens the login modally over the given owner (the sale screen).
    static void Executa(QWidget* dono);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void done(int resultado) override;

private:
    void EdtCodOperExit();
    void AplicaFoco();
    bool TrataTecla(int tecla);

    TLoginOperador login_;
    QLineEdit* EdtCodOper;
    QLineEdit* EdtSenha;
    QLineEdit* EdtNomeOper;
    QPushButton* BtOk;
    QPushButton* BtCancelar;
    QPushButton* BtMenuFiscal;
    bool fechando_ = false;
};
