#pragma once
// The TEF clients the TEF factory chooses: file exchange with the Dial manager ([TEF]
// TIPOTEF 1) and the SiTef library (2). Until their bodies are built they answer as the
// base client does: no manager, nothing pending, nothing undone.
#include "core/interfaces/ClassTef.h"

class TTefDiscado : public TTef {};
class TTefDedicado : public TTef {};
