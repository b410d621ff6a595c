#pragma once
// The clock check every driver runs before it sells: the printer's date and time against the
// computer's, within 15 minutes either way.
#include <QtCore/QDateTime>

class TZuvImp;

// Within the limit: the printer's "hh:mm" goes to the driver's horaImpressora and the answer
// is True. Otherwise both clocks are shown (through the driver's ExibeMensagem) and False.
bool ConfereRelogioImpressora(TZuvImp& driver, const QDateTime& impressora);
// The message of a printer date and time that could not be read.
void AvisaRelogioIlegivel(TZuvImp& driver);
