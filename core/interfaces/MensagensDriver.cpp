/*
 * Mutes the driver for a scope and restores the saved setting, so nested scopes unwind in order.
 */
#include "core/interfaces/MensagensDriver.h"

#include "core/interfaces/classZuvImp.h"

TMensagensDesligadas::TMensagensDesligadas(TZuvImp& driver) : driver_(driver), anterior_(driver.ExibeMensagens)
{
    driver_.ExibeMensagens = false;
}

TMensagensDesligadas::~TMensagensDesligadas()
{
    driver_.ExibeMensagens = anterior_;
}
