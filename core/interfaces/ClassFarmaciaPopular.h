#pragma once
// The Farmácia Popular client, created at start-up when ControlaFarmaciaPopular is on.
// This base never answers as ready and holds no authorisation: the file-exchange client
// with the outside program is registered in its place (CriaFarmaciaPopular).
#include <QtCore/QString>
#include <memory>

class TFarmaciaPopular {
public:
    virtual ~TFarmaciaPopular() = default;
    virtual bool ProgramaAtivo() { return false; }
    // The outside program's confirmation of the authorisation for the closed coupon.
    virtual bool ConfirmaAutorizacao(const QString& /*cupom*/) { return false; }
    // The outside program's reversal of a past sale, by the coupon number typed.
    virtual bool EstornaAutorizacao(const QString& /*cupom*/) { return false; }
    // Forgets the authorisation of the previous sale.
    void LimpaDados();

    // A client of the same kind for a new patient; the closing installs it in place of this
    // one once the patient is confirmed.
    virtual std::unique_ptr<TFarmaciaPopular> NovoCliente() const { return std::make_unique<TFarmaciaPopular>(); }
    // The authorisation request: its header, one line per item, then the hand-over.
    virtual void GravaCabecalhoAutorizacao(const QString& /*dataReceita*/, const QString& /*cpfPaciente*/,
                                           const QString& /*uf*/, const QString& /*crmMedico*/)
    {
    }
    virtual void GravaItemAutorizacao(const QString& /*ean*/, const QString& /*descricao*/,
                                      const QString& /*posologia*/, const QString& /*quantidade*/,
                                      const QString& /*totalItem*/, const QString& /*reservado*/)
    {
    }
    virtual void FechaSolicitacao() {}
    // 1 when the reply authorises (the items' authorised quantities and values are then
    // filled), 0 when it reports an error, which it shows.
    virtual int LeRespostaAutorizacao() { return 0; }

    // The current authorisation, read by the finalisation.
    QString DataReceita; // "dd/mm/yyyy"
    QString CpfPaciente;
    QString CrmMedico;
    QString Uf;
    QString NumeroAutorizacao;
    QString NomePaciente;
};
