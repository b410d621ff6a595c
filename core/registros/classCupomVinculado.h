/*
 * Holds each voucher as ready text lines with its number, payment form, amount and count of
 * copies, in an owning list.
 */
#pragma once
// Linked vouchers to print after the coupon.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

#include <QtCore/QStringList>

class TCupomVinculado {
    PROPRIEDADE(QString, Numero)
    PROPRIEDADE(QString, CodFormaPagto)
    PROPRIEDADE(double, Valor)
    PROPRIEDADE(int, Copias)
    PROPRIEDADE(QStringList, Linhas)
};

class TColecaoCupom : public TListaPropria<TCupomVinculado> {};
