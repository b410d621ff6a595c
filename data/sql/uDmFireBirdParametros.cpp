// The database-held settings: the parameter tables read into the settings object right
// after the local database is connected.
#include "data/sql/uDmFireBird.h"

#include "core/config/classParamEcf.h"
#include "data/sql/kit/LeitorParametros.h"

// Each table shows its own message and asks the program to end when it cannot be read.
void TDmFireBird::CarregaParametros(TParamsEcf& params)
{
    CarregaParametrosBanco(ConexaoTrabalho(), params);
}
