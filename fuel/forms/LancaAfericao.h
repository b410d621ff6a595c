#pragma once
// TFLancaAfericao ("Lançamento de aferição"): litres drawn from a nozzle by hand to check
// the pump, when the station has no pump controller. Its rules are TLancaAfericao's.
#include "fuel/LancaAfericao.h"
#include "fuel/forms/LancamentoBico.h"

class TColAbastecimento;
class TNumEdit;

class TFLancaAfericao : public TFLancamentoBico {
    Q_OBJECT
public:
    explicit TFLancaAfericao(QWidget* parent = nullptr);

    // Every pending fuelling afterwards; null when none. A nozzle list that cannot be read
    // keeps the dialog from opening (the operator is told).
    static std::unique_ptr<TColAbastecimento> LancaAfericao(QWidget* dono);

protected:
    bool PodeConfirmar() override;
    void ZeraDigitados() override;

private:
    TLancaAfericao& Afericao() const { return static_cast<TLancaAfericao&>(Regras()); }

    TNumEdit* EdtQuantidade;
};
