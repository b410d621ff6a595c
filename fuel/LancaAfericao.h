#pragma once
// TFLancaAfericao's rules: litres drawn from a nozzle to check the pump become an MVABAST
// row marked as a calibration, with its receipt.
#include "fuel/EntradaBico.h"
#include "fuel/RegrasCombustivel.h"

#include <QtCore/QStringList>

class TLancaAfericao {
public:
    // Raises ErroLeituraBombas.
    void Carrega() { bicos_.Carrega(); }
    TEntradaBico& Bicos() { return bicos_; }
    const TEntradaBico& Bicos() const { return bicos_; }

    // The OK checks; the refusal was shown.
    std::optional<Combustivel::Recusa> Confere(double quantidade, bool listaMostraBico);
    // GravaAbastecimento as a calibration, then the receipt offered and the success told.
    bool Grava(double quantidade);
    QStringList Comprovante(double quantidade) const;

private:
    TEntradaBico bicos_;
};
