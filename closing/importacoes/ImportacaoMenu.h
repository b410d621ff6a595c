#pragma once
// The functions menu's order import needs the original order's operation type when the
// till's stock takes priority; without it the import is refused with the setting to fix.
bool PedidoOriginalConfigurado();
