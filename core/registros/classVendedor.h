#pragma once
// A salesman of the sale; an empty code means none was chosen.
#include "core/config/Propriedade.h"

class TVendedor {
    PROPRIEDADE(QString, CodVendedor)
    PROPRIEDADE(QString, Nome)
    PROPRIEDADE(double, Comissao)
};
