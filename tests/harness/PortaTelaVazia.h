#pragma once
// The sale screen's port when a test only needs the controller to have one: it shows nothing.
// A test overrides what it wants to record.
#include "core/controle/PortaTelaVenda.h"

class PortaTelaVazia : public IPortaTelaVenda {
public:
    void MostraCOO(bool, const QString&) override {}
    void MostraFotoPadrao() override {}
    void LimpaEntrada() override {}
    void MostraConexao(int) override {}
    void HabilitaEntrada() override {}
    void DesabilitaEntrada() override {}
    void TrazParaFrente() override {}
};
