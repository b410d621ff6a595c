#pragma once
// The printer-identity check of the drivers that read the serial once: the serial the
// printer answers against [IMPRESSORA] SERIAL, blanks on either side being padding.
#include <QtCore/QString>

class TZuvImp;

// True when they match; otherwise "Impressora foi trocada ou não configurada." and False.
bool ConfereSerieImpressora(TZuvImp& driver, const QString& serie);

// The check of the drivers that ask the serial each time: no answer is "Falha na comunicação
// com a Impressora.", another serial than the INI's (compared as given) the message above.
bool ConfereSerieRespondida(TZuvImp& driver, const QString& serie);
