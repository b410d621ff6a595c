#pragma once
// Where a bank's account number sits in the CMC7 line that the cheque reader types.
#include "core/config/Propriedade.h"

#include <QtCore/QString>

// An empty bank means no layout was found. The two positions are kept as the texts stored.
class TConfLeitor {
    PROPRIEDADE(QString, Banco)
    PROPRIEDADE(QString, NumDigConta) // how many digits the account number has
    PROPRIEDADE(QString, InicioConta) // 1-based column of the line where it starts
};
