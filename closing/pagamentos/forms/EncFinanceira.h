#pragma once
// TFEncFinanceira: finances (part of) the sale through one finance company after another.
// Each accepted company joins the sale's financing list with the plan and coefficient
// column chosen, and raises the closing record's financed and net amounts.
#include "closing/kit/forms/PosDialog.h"

#include <QtCore/QtGlobal>
#include <memory>

class CodeLookupWidget;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFinanciamento;
class TNumEdit;

class TFEncFinanceira : public PosDialog {
    Q_OBJECT
public:
    explicit TFEncFinanceira(QWidget* parent = nullptr);
    ~TFEncFinanceira() override;

    // restante: the closing screen's remaining amount in cents. Gives the sale's net
    // financed total in cents.
    qint64 InformaFinanciamento(qint64 restante);

protected:
    bool PodeConfirmar() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void done(int resultado) override;

private:
    bool CodFinancExit();
    void DescartaFinanceira();
    void MostraPlano(int indice);
    void Calcula();
    bool VlrFinanciarExit();
    bool MensalidadeExit();
    void AtualizaTotalParc();
    bool TeclaNoPlano(int tecla, const QString& texto);
    int ColunaEscolhida() const;
    void Reinicia();

    qint64 restanteTela_ = 0;
    qint64 restante_ = 0; // still to finance
    std::unique_ptr<TFinanciamento> financeira_;
    double mensalidadeCalculada_ = 0;
    QLineEdit* CodFinanc;
    QComboBox* MostraFinanc;
    CodeLookupWidget* financeiras_;
    QComboBox* MostraPlano_;
    QRadioButton* formas_[3];
    QRadioButton* colunas_[16];
    QLineEdit* coeficientes_[16];
    TNumEdit* Tac;
    TNumEdit* TacPromo;
    TNumEdit* Seguro;
    TNumEdit* VlrFinanciar;
    TNumEdit* TotalFinanc;
    TNumEdit* EntradaF;
    TNumEdit* NumParc;
    TNumEdit* Mensalidade;
    TNumEdit* TotalParc;
    TNumEdit* RetenValor;
    QPushButton* btOkFinanc;
    QPushButton* btCancFinanc;
};
