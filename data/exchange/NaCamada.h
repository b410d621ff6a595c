#pragma once
// The table layer's failures reach the interface's callers as every failure on the sale
// road does: ErroBancoDados, with the layer's text.
#include "core/interfaces/uDmPdvFisc.h"
#include "data/dbf/ErroTabela.h"

template <class F> auto NaCamada(F&& f)
{
    try {
        return f();
    } catch (const dbf::ErroTabela& e) {
        throw ErroBancoDados(e.mensagem());
    }
}
