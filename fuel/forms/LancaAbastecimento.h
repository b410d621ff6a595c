#pragma once
// TFLancaAbastecimento ("Lançamento de combustível"): a fuelling typed by hand, when the
// station has no pump controller. Its rules are TLancaAbastecimento's.
#include "fuel/LancaAbastecimento.h"
#include "fuel/forms/LancamentoBico.h"

class TColAbastecimento;
class TNumEdit;

class TFLancaAbastecimento : public TFLancamentoBico {
    Q_OBJECT
public:
    explicit TFLancaAbastecimento(QWidget* parent = nullptr);

    // Every pending fuelling afterwards; null when none. A nozzle list that cannot be read
    // keeps the dialog from opening (the operator is told).
    static std::unique_ptr<TColAbastecimento> LancaAbastecimento(QWidget* dono);

protected:
    bool PodeConfirmar() override;
    void ZeraDigitados() override;
    void Mostra() override;
    bool TemDigitado() const override;

private:
    TLancaAbastecimento& Lanca() const { return static_cast<TLancaAbastecimento&>(Regras()); }
    void QuantidadeDigitada();
    void ValorDigitado();
    QWidget* CampoDaRecusa(Combustivel::Recusa::Acao acao) const;

    TNumEdit* EdtValor;
    TNumEdit* EdtQuantidade;
    TNumEdit* EdtDesconto;
    TNumEdit* EdtValorUnitario;
    TNumEdit* EdtPrecoPromocional;
    TNumEdit* EdtValorLiquido;
    TNumEdit* EdtEncerranteFinal;
};
