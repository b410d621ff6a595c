#pragma once
// TFDadosComplementaresNovartis: up to two additional data fields described by an operator's
// descriptor, each a check box (kind "F") or a labelled edit box ("N" digits, "A" text).
#include "closing/kit/forms/PosDialog.h"
#include "services/OperadorasNovartis.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TFDadosComplementaresNovartis : public PosDialog {
    Q_OBJECT
public:
    explicit TFDadosComplementaresNovartis(QWidget* parent = nullptr);

    // The answer the network expects; empty when cancelled or when the descriptor is blank
    // (nothing is shown then).
    QString InformaDados(const TCamposAdicionais& campos);

protected:
    bool PodeConfirmar() override;

private:
    struct LinhaCampo {
        QWidget* painel;
        QLabel* rotulo;
        QLineEdit* edit;
        QCheckBox* check;
    };
    LinhaCampo CriaLinha(int numero);
    // Places the field's controls; answers the edit box's left edge (0 for a check box).
    int Prepara(LinhaCampo& linha, const TCamposAdicionais::Campo& campo);
    QStringList Valores() const;

    LinhaCampo linhas_[2];
    const TCamposAdicionais* campos_ = nullptr;
};
