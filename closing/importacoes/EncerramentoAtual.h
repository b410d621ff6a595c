#pragma once
// The closing record of the sale in progress, which the printer driver holds. The searches
// and imports fill it before the closing screen exists, so it is created here when the
// driver holds none yet, as the closing screen would create it.
class TEncerramento;

TEncerramento& EncerramentoAtual();
