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
};

class TColBicos : public TListaPropria<TBico> {};
