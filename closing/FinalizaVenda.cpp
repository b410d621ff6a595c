/*
 * Runs the rule check of the closing screen handed to the constructor.
 */
#include "closing/FinalizaVenda.h"

TFinalizaVenda::TFinalizaVenda(TelaEncerramento& tela) : tela_(tela) {}

bool TFinalizaVenda::Executa()
{
    if (!tela_.ValidaRegras())
        return false;
    return false;
}
