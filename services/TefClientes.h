#pragma once
// The TEF clients the TEF factory chooses: file exchange with the TEF managers ([TEF]
// TIPOTEF 1) and the SiTef library (2).
#include "services/ClassTefDedicado.h"
#include "services/ClassTefDiscado.h"
