#pragma once
// The Farmácia Popular client, created at start-up when ControlaFarmaciaPopular is on.
// Until the client of the outside program is built, the program never answers as ready
// and no authorisation is ever held.
#include <QtCore/QString>

class TFarmaciaPopular {
public:
    virtual ~TFarmaciaPopular() = default;
    virtual bool ProgramaAtivo() { return false; }
    // The outside program's confirmation of the authorisation for the closed coupon.
    virtual bool ConfirmaAutorizacao(const QString& /*cupom*/) { return false; }
    // Forgets the authorisation of the previous sale.
    void LimpaDados();

    // The current authorisation, read by the finalisation.
    QString DataReceita; // "dd/mm/yyyy"
    QString CpfPaciente;
    QString CrmMedico;
    QString Uf;
    QString NumeroAutorizacao;
    QString NomePaciente;
};
