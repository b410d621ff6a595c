#pragma once
// The Toledo scale over P05.DLL. The port opens at the first reading and stays open until
// the scale is freed; a refused opening is tried again at the next reading.
#include "core/interfaces/ClassBalanca.h"

#include <memory>

class TFuncoesP05;

class TBalancaP05 : public TBalanca {
public:
    TBalancaP05();
    ~TBalancaP05() override;

    // The grams ÷ 1000; 0 when the port does not open, the scale does not answer or
    // answers a state ("I", "N", "S", stored as the controller's scale status).
    double LePeso() override;
    // Raises ErroCarregaDll when the library cannot be loaded or lacks PegaPeso.
    void CarregaDll();

private:
    std::unique_ptr<TFuncoesP05> funcoes_;
    bool portaAberta_ = false;
};
