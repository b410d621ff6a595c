#pragma once
// TFLancaAfericao's rules: litres drawn from a nozzle to check the pump become an MVABAST
// row marked as a calibration, with its receipt.
#include "fuel/LancamentoBico.h"

#include <QtCore/QStringList>

class TLancaAfericao : public TLancamentoBico {
public:
    // The OK checks of the number in the box, the list's entry and the quantity; the
    // refusal was shown.
    std::optional<Combustivel::Recusa> Confere(const QString& numero, int indiceLista, double quantidade);
    // GravaAbastecimento as a calibration, then the receipt offered and the success told.
    bool Grava(double quantidade);
    QStringList Comprovante(double quantidade) const;
};
