#pragma once
// The sale's operation type: whether it moves stock, makes receivables, posts to cash.
#include "core/config/Propriedade.h"

class TTipoOperacao {
    PROPRIEDADE(QString, CodOperacao)
    PROPRIEDADE(QString, AtualEst) // "S" moves stock
    PROPRIEDADE(QString, GeraRec)  // "S" makes receivables
    PROPRIEDADE(QString, IntCxa)   // "2" posts to cash
};
