/*
 * Builds the key by concatenation: 2 already listed, PDV "01" and coupon "000123" give
 * "201000123".
 */
#include "closing/kit/ChaveDocumento.h"

QString ChaveDocumento(int jaNaLista, const QString& pdv, const QString& cupom)
{
    if (jaNaLista <= 0)
        return pdv + cupom;
    return QString::number(jaNaLista) + pdv + cupom;
}
