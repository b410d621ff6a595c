#pragma once
// The DAVs imported into the sale, with their numbers and values.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

class TDAVImportado {
    PROPRIEDADE(QString, NumeroDav)
    PROPRIEDADE(double, Valor)
};

class TRelacaoDAVsImportados : public TListaPropria<TDAVImportado> {};
