#pragma once
// TFEncConvenio: the sale's agreement payments, one per OK while an amount remains. The
// Farmácia Popular agreement asks the patient and each item's dosage and takes the
// programme's authorised share as its value.
#include "closing/kit/forms/PosDialog.h"

class CodeLookupWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TColConvenios;
class TNumEdit;

class TFEncConvenio : public PosDialog {
    Q_OBJECT
public:
    explicit TFEncConvenio(QWidget* parent = nullptr);

    // The sum of the sale's agreements, in cents.
    qint64 InformaConvenios(qint64 restante);

    void BtOkConvClick();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool CodConvenioExit();
    void AtualizaDadosConvenio();
    bool MatriculaExit();
    bool ConveniadoExit();
    bool Farmacia() const;
    bool FarmaciaPopular();
    void Adiciona(qint64 valor);
    void LimpaCampos();
    void AtualizaTitulo();
    TColConvenios& Convenios() const;

    qint64 restante_ = 0;

    QLineEdit* CodConvenio;
    QComboBox* MostraConvenio;
    CodeLookupWidget* convenios_;
    QLabel* LblMatricula;
    QLineEdit* Matricula;
    QLineEdit* Conveniado;
    TNumEdit* VlrConv;
    TNumEdit* VlrRestante;
    QPushButton* BtOkConv;
    QPushButton* BtCancConv;
};
