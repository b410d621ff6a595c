#include "core/interfaces/ClassTef.h"

bool TTef::GerenciadorAtivo(int)
{
    return false;
}

bool TTef::TransacaoPendente()
{
    return false;
}

bool TTef::ConfirmaTransacaoTef(int)
{
    return false;
}

bool TTef::NaoConfirmaTransacaoTef(int)
{
    return false;
}
