#pragma once
// The checkout scales and the cheque printer that start-up creates. Until their drivers
// are built the scales weigh nothing (0, as when no usable weight was read) and the cheque
// printer does nothing.
#include "core/interfaces/ClassBalanca.h"

class TBalancaPcScale : public TBalanca {};
class TBalancaP05 : public TBalanca {};
class TBalancaRS232 : public TBalanca {};

class TBemaDP20Plus {
public:
    virtual ~TBemaDP20Plus() = default;
};
