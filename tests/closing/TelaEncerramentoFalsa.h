#pragma once
// The closing screen as finalising sees it: the amounts, the observation, the acceptance
// rules (refused with rule 2's message when told to) and counts of F2 and of close requests.
#include "closing/encerramento/FinalizaVenda.h"
#include "core/config/Mensagem.h"

inline const QString kRegra = QStringLiteral("O valor pago não pode ser inferior ao valor total\rda venda!");

class TelaFalsa : public TelaEncerramento {
public:
    ClosingModel modelo;
    bool regrasAceitas = true;
    int limpezas = 0;
    int fechamentos = 0;
    bool vendaContrato = false;

    ClosingModel& Modelo() override { return modelo; }
    QString Observacao() const override { return QStringLiteral("ENTREGAR A TARDE"); }
    bool ValidaRegras() override
    {
        if (!regrasAceitas)
            MostraMensagem(kRegra, mtAlerta);
        return regrasAceitas;
    }
    void PressionaLimpar() override { ++limpezas; }
    void SolicitaFechar() override { ++fechamentos; }
    bool VendaContrato() const override { return vendaContrato; }
};
