/*
 * Tells a numbered totaliser by its first two characters: "04-Sangria" passes, "SA" does not.
 */
#include "devices/kit/TotalizadorCaixa.h"

bool TotalizadorCaixaNumerado(const QString& totalizador)
{
    const QString codigo = totalizador.left(2);
    return codigo.size() == 2 && codigo.at(0).isDigit() && codigo.at(1).isDigit();
}
