#pragma once
// The serial-number record of a sale item (and, in phone sales, the line sold with it).
#include "core/config/Propriedade.h"

class TSerial {
    PROPRIEDADE(QString, NumSerie)
    PROPRIEDADE(QString, Telefone)
    PROPRIEDADE(QString, Contrato)
    PROPRIEDADE(QString, AutorizacaoFidelizacao)
};
