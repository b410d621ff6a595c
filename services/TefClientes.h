#pragma once
// The TEF clients the TEF factory chooses: file exchange with the TEF managers ([TEF]
// TIPOTEF 1) and the SiTef library (2). Until its body is built the SiTef client answers
// as the base client does: no library, nothing pending, nothing undone.
#include "services/ClassTefDiscado.h"

class TTefDedicado : public TTef {};
