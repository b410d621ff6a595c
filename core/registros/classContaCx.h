#pragma once
// Cash accounts for the fuel station's expenses.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

class TContaCx {
    PROPRIEDADE(QString, CodConta)
    PROPRIEDADE(QString, Descricao)
};

class TColContaCx : public TListaPropria<TContaCx> {};
