// The services whose bodies are not built yet answer as their bases do; this unit keeps
// the folder's library in the build until they arrive.
#include "services/TefClientes.h"
