#pragma once
// What the manual fuelling and the manual calibration share: the nozzle list the operator
// picks from, the refusals at OK, and the MVABAST row written for a nozzle typed by hand.
#include "fuel/EntradaBico.h"
#include "fuel/RegrasCombustivel.h"

#include <optional>

class TLancamentoBico {
public:
    virtual ~TLancamentoBico() = default;

    // Raises ErroLeituraBombas.
    void Carrega() { bicos_.Carrega(); }
    TEntradaBico& Bicos() { return bicos_; }
    const TEntradaBico& Bicos() const { return bicos_; }
    // Leaving the number: false when the dialog keeps the focus there (the message shown).
    virtual bool EntraBico(const QString& numero, bool listaTemFoco) { return bicos_.Entra(numero, listaTemFoco); }
    // The nozzle chosen in the drop-down list.
    virtual void EscolheBico(int indice) { bicos_.Escolhe(indice); }
    virtual void LimpaBico() { bicos_.Limpa(); }

protected:
    // Shows the refusal and, when it says so, forgets the nozzle; hands the refusal back.
    std::optional<Combustivel::Recusa> Informa(std::optional<Combustivel::Recusa> recusa);

    TEntradaBico bicos_;
};

// A fuelling or calibration typed by hand, written for the nozzle at the clock's date and
// time: the grade (pump and nozzle of the tank code), the product and the fuel come from
// the nozzle's own fields. False when the database refused it (and told the operator).
struct Digitado {
    QString situacao; // "N" pending, "A" calibration
    double litros = 0;
    double valor = 0;
    double precoUnitario = 0;
    double desconto = 0;
    double encerranteFinal = 0;
};
bool GravaDigitado(const TBico& bico, const Digitado& d);
