/*
 * Turns a driver's messages off for one scope, then puts back the earlier setting, so scopes can
 * nest.
 */
#include "devices/MensagensDriver.h"

#include "core/interfaces/classZuvImp.h"

TMensagensDesligadas::TMensagensDesligadas(TZuvImp& driver) : driver_(driver), anterior_(driver.exibeMensagens)
{
    driver_.exibeMensagens = false;
}

TMensagensDesligadas::~TMensagensDesligadas()
{
    driver_.exibeMensagens = anterior_;
}
