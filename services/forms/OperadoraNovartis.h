#pragma once
// TFOperadoraNovartis: the holder's operator (from TCTB_OPR.TXT), the card typed or read
// through the client's reader, and the operator's additional data for the holder.
#include "closing/kit/forms/PosDialog.h"
#include "services/DialogosNovartis.h"
#include "services/OperadorasNovartis.h"

class QComboBox;
class QLineEdit;

class TFOperadoraNovartis : public PosDialog {
    Q_OBJECT
public:
    // Raises ErroOperadorasNovartis when the operator table cannot be read.
    explicit TFOperadoraNovartis(TCartaoNovartisTrnCentre& cliente, QWidget* parent = nullptr);

    // None when cancelled.
    std::optional<TDadosCartaoNovartis> InformaDadosCartao();

protected:
    bool PodeConfirmar() override;

private:
    void BtCartaoClick();

    TCartaoNovartisTrnCentre& cliente_;
    TColecaoOperadoras operadoras_;
    QString dadosAdicionais_;
    QComboBox* CbOperadora;
    QLineEdit* EdtNumCartao;
};

// A selection-only list of the table's trimmed codes, in file order, none chosen.
QComboBox* ListaOperadoras(QWidget* pai, const TColecaoOperadoras& operadoras);
