#pragma once
// TSweda9000IE: the Sweda IFS-9000IE, the IFS-9000I whose withdrawal takes no payment (open
// by ".1901" alone, the amount, the close), as the IFS-7000I's.
#include "devices/sweda/classSweda9000.h"

class TSweda9000IE : public TSweda9000 {
public:
    bool Sangria(double valor) override;
};
