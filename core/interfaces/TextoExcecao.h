#pragma once
// The text an operator sees for a failure: the database's own text when the database
// raised, else the exception's.
#include "core/interfaces/uDmPdvFisc.h"

#include <exception>

inline QString TextoExcecao(const std::exception& e)
{
    if (const auto* erro = dynamic_cast<const ErroBancoDados*>(&e))
        return erro->Texto();
    return QString::fromStdString(e.what());
}
