#pragma once
// Phone-operator services (products coded "ST...") and the ones sold in a sale.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

class TServicoTim {
    PROPRIEDADE(QString, Codigo)
    PROPRIEDADE(QString, Descricao)
};

class TColServicosTim : public TListaPropria<TServicoTim> {};
