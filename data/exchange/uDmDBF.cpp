#include "data/exchange/uDmDBF.h"
