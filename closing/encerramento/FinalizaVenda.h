#pragma once
// F12 of the closing screen, free of widgets: the amounts go into the printer's closing
// record, the database records the closing and the printer closes the coupon inside one
// transaction, and only a printer that closed it lets the transaction commit. The screen
// lends what finalising needs of it through TelaEncerramento.
#include "closing/kit/ClosingModel.h"

#include <QtCore/QString>

class TEncerramento;

// What finalising needs of the open closing screen.
class TelaEncerramento {
public:
    virtual ~TelaEncerramento() = default;
    virtual ClosingModel& Modelo() = 0;     // the amounts as shown (in cents)
    virtual QString Observacao() const = 0; // EdtObservacao
    // The acceptance rules in their order: shows the first failing rule's message and
    // answers false.
    virtual bool ValidaRegras() = 0;
    virtual void PressionaLimpar() = 0;     // "F2-Limpar"
    virtual void SolicitaFechar() = 0;      // the screen is asked to close
    virtual bool VendaContrato() const = 0; // a fuel station's sale by contract
};

class TFinalizaVenda {
public:
    explicit TFinalizaVenda(TelaEncerramento& tela);

    // BtFinalizarClick, run after the screen disabled its F12 button: true when the coupon
    // was closed and committed. A call made while another runs, or while any operation holds
    // a TGuardaOperacao, does nothing: it takes the busy token and blocks input itself, so the
    // screen calls it outside such a guard.
    bool Executa();

    // True while F12 runs anywhere in the program.
    static bool EmExecucao();
    // The printer closed this coupon but the database could not record it: F12 offers
    // nothing more for it (the screen keeps its button disabled).
    static bool CupomNaoGravado();

private:
    // How far a failed finalisation went: every failure but a coupon closed and not
    // recorded leaves a pending TEF card to be cancelled.
    enum class Resultado { Fechado, Recusado, NaoGravado };

    Resultado ValidaSemImprimir();
    Resultado ValidaEncerramento();
    bool ValidaCartaoBeneficio();
    Resultado FinalizaVenda();
    bool ConfirmaConveniosFarmacia(const TEncerramento& enc);
    bool ConfirmaFarmaciaPopular();
    Resultado GravaEFechaCupom(TEncerramento& enc, bool& vinculados);
    void AvisaCupomNaoGravado(const QString& motivo);
    void ImprimeVinculados();
    void ConcluiVenda();

    TelaEncerramento& tela_;
};
