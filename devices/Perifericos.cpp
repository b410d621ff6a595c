#include "devices/Perifericos.h"
