#pragma once
// TFInfPaciente: the patient's CPF, the doctor's CRM, the UF and the prescription date of a
// Farmácia Popular sale; the checks are the rules' (RegrasPaciente), the form only moves
// the texts and puts the focus where a check failed.
#include "closing/kit/forms/PosDialog.h"
#include "services/RegrasFarmaciaPopular.h"

class QLineEdit;
class QPushButton;
class TFarmaciaPopular;

class TFInfPaciente : public PosDialog {
    Q_OBJECT
public:
    TFInfPaciente(farmaciapopular::RegrasPaciente regras, QWidget* parent = nullptr);

    // True when confirmed; the four answers (CRM as a whole number) go into the client.
    bool InformaPaciente(TFarmaciaPopular& cliente);

    // The printer's movement date and the states table of the database.
    static farmaciapopular::RegrasPaciente RegrasDoPdv();

public slots:
    void reject() override;

protected:
    bool PodeConfirmar() override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    farmaciapopular::DadosPaciente Dados() const;
    QLineEdit* Campo(farmaciapopular::CampoPaciente campo) const;
    bool Mostra(const std::optional<farmaciapopular::FalhaPaciente>& falha);
    void Limpa();

    farmaciapopular::RegrasPaciente regras_;
    QLineEdit* EdtCpfPaciente;
    QLineEdit* EdtCrmMedico;
    QLineEdit* EdtUF;
    QLineEdit* EdtDataPrescricao;
    QPushButton* BtConfirmar;
    QPushButton* BtCancelar;
};
