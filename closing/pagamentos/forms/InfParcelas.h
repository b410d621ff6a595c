#pragma once
// TFInfParcelas: the receivable's instalments typed by hand, up to 24 rows, or computed
// from a rate, a number and an entry. The plan's arithmetic lives in PlanoParcelas; this
// form keeps the rows, their exit checks and the list of the receivable.
#include "closing/kit/forms/PosDialog.h"

#include <QtCore/QtGlobal>

class QLineEdit;
class QPushButton;
class TNumEdit;
class TReceber;

class TFInfParcelas : public PosDialog {
    Q_OBJECT
public:
    // restante: the closing screen's remaining amount in cents, the amount to split.
    TFInfParcelas(TReceber& receber, qint64 restante, QWidget* parent = nullptr);

    // True when closed with OK and a row holds a value; the receivable's list is then
    // rebuilt from the rows and the totals are given back.
    bool InformaParcelas(double& totalParcelas, double& totalJuros);

    // Row n from 1 to 24.
    QLineEdit* DtParc(int n) const;
    TNumEdit* VlrParc(int n) const;

protected:
    bool PodeConfirmar() override;

private:
    bool SaiuComEnter() const;
    void ParametroMudou();
    void TaxaMudou();
    void LimpaLinhas();
    void AtualizaTotais();
    bool NumParcelasExit();
    bool VlrParcExit(int n);
    bool DataParcelaValida(int n);
    void MostraPlanoGuardado();
    void ReconstroiLista();
    void Limpar();
    qint64 SomaParcelas() const;
    int UltimaUsada() const;

    TReceber& receber_;
    qint64 restante_;
    bool preenchendo_ = false;
    TNumEdit* TaxaJuros;
    TNumEdit* NumParcelas;
    TNumEdit* VlrEntrada;
    TNumEdit* EdtTotalVenda;
    TNumEdit* EdtTotalParcelas;
    TNumEdit* EdtValorRestante;
    TNumEdit* EdtTotalJuros;
    QLineEdit* datas_[24];
    TNumEdit* valores_[24];
    QPushButton* btOk;
    QPushButton* btCanc;
    QPushButton* BtLimpar;
};
