#pragma once
// The cheque-consultation services of the credit bureau that the shop may ask for.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

class TServicosCDL {
    PROPRIEDADE(QString, Codigo)
    PROPRIEDADE(QString, Descricao)
    PROPRIEDADE(bool, Marcado)
};

class TColServicosCDL : public TListaPropria<TServicosCDL> {};
