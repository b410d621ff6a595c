#pragma once
// Pump nozzles (characters 1-2 of the nozzle code are the pump, 4-5 the nozzle).
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

class TBico {
    PROPRIEDADE(QString, CodTanque)
    PROPRIEDADE(QString, DescTanque)
    PROPRIEDADE(QString, CodBico)
    PROPRIEDADE(QString, DescBico)
    PROPRIEDADE(double, EncerranteInicial)
    PROPRIEDADE(double, EncerranteFinal)
    PROPRIEDADE(double, LitrosAfericao)
    PROPRIEDADE(QString, CodEmpresa)
    PROPRIEDADE(double, PrecoPista)
    PROPRIEDADE(double, PrecoVenda)
    PROPRIEDADE(QString, Ativo)
    PROPRIEDADE(double, ViraBomba)
    PROPRIEDADE(QString, PrecoDiferenciado)
    PROPRIEDADE(QString, CodConcentrador)
    PROPRIEDADE(double, JaEncerrou)
    PROPRIEDADE(QString, CodProdOrig)
    PROPRIEDADE(QString, CodProd)
    PROPRIEDADE(QString, DescProd)
    PROPRIEDADE(double, VolumeBomba)
    PROPRIEDADE(double, VolumeCupom)
    PROPRIEDADE(double, Valor)
    PROPRIEDADE(QString, statusbico)

public:
    // The tank as the fuel reports and the coupon print it: characters 4-5 of a code
    // written like the nozzles' ("01/03"), a shorter code whole, so that a shop whose
    // tanks are numbered "01", "02" still sees which tank a nozzle draws from.
    QString NumeroTanque() const
    {
        const QString codigo = GetCodTanque().trimmed();
        return codigo.size() >= 5 ? codigo.mid(3, 2) : codigo;
    }
};

class TColBicos : public TListaPropria<TBico> {};
