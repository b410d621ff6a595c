#pragma once
// The SiTef library's questions: a menu choice or a value typed (commands 21 and 30), or
// an amount (34). Enter and F4 confirm once the answer is long enough, Esc cancels,
// "&Voltar" sends the library one step back. A supervisor password (field type 500) is
// echoed as stars and checked against VorpaneTEF.Ini before the dialog closes.
#include "services/DialogosTef.h"
#include "services/SolicitacaoTef.h"

#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFInfTefDedicado : public QDialog {
    Q_OBJECT
public:
    explicit TFInfTefDedicado(QWidget* parent = nullptr);
    TRespostaTef Solicita(const sitef::Solicitacao& solicitacao);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void BtOkClick();
    void RespostaAlterada();
    QString Resposta() const;

    QLabel* LbTitulo;
    QLabel* LbInformacao;
    QLabel* LbResposta;
    QLineEdit* EdtResposta;
    QLineEdit* ValorMonetario;
    QPushButton* BtOk;
    sitef::Solicitacao solicitacao_;
};
