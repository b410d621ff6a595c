#pragma once
// What the shared routines ask of the fiscal printer: its identity, grand total and last
// Z reduction for the serial-number and grand-total check, its movement date for
// interest, and its tax-kind codes. The printer interface implements it; tests give a fake.
#include "core/config/classDadosReducaoZ.h"

#include <QtCore/QString>
#include <memory>

class IImpressoraFuncoes {
public:
    virtual ~IImpressoraFuncoes() = default;
    virtual void RetornaNumeroSerie(QString& texto) = 0;
    virtual void RetornaGrandeTotal(QString& texto) = 0;
    virtual void RetornaDataMovimento(QString& texto) = 0; // "dd/mm/yy"
    // The printer's data of its last Z reduction; none when it gives nothing.
    virtual std::unique_ptr<TDadosReducaoZ> RetornaDadosReducaoZ() = 0;
    // The running total of the fiscal coupon open on the printer; 0 when none is open or the
    // printer cannot tell.
    virtual double SubtotalCupomAberto() { return 0.0; }
    // The codes this printer takes for non-incidence, tax substitution and exempt goods.
    virtual QString CodigoNaoIncidencia() const = 0;
    virtual QString CodigoSubstituicaoTributaria() const = 0;
    virtual QString CodigoIsento() const = 0;
};
