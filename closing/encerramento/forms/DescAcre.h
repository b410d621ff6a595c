#pragma once
// TFDescAcre: one final discount ("D") or surcharge of the sale, typed as an amount or as
// a percentage of the base (the amount still to pay). A discount beyond the shop's
// maximum percentage needs the supervisor's release.
#include "closing/kit/forms/PosDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFDescAcre : public PosDialog {
    Q_OBJECT
public:
    explicit TFDescAcre(QWidget* parent = nullptr);

    // The absolute amount when the dialog closed with OK, else 0. atual: the final
    // discount or surcharge already given (its absolute value counts for the maximum).
    double InformaDescontoAcrescimo(const QString& tipo, double base, double atual);
    // Reads the field (Enter and OK); false when it is not a number.
    bool LeValor();

protected:
    bool PodeConfirmar() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool Desconto() const { return tipo_ == QLatin1String("D"); }
    bool Percentual() const;
    double DaBase(double percentual) const;
    bool ExcedeMaximo() const;
    void RefazCampo(const QString& texto);

    QString tipo_;
    double base_ = 0;
    double atual_ = 0;
    double valor_ = 0;
    QLabel* LbTipo;
    QLineEdit* VlrDescAcre;
    QPushButton* BtValor;
    QPushButton* btCanc;
};
