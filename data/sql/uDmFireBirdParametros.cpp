// The database-held settings: the parameter tables read into the settings object right
// after the local database is connected.
#include "data/sql/uDmFireBird.h"

#include "core/classParamEcf.h"

// The readers of the parameter tables come here, one per table, each showing its own
// message and asking the program to end when its table cannot be read.
void TDmFireBird::CarregaParametros(TParamsEcf&) {}
