#pragma once
// The step log: VORPANEECF.LOG in the base folder, one line per step,
// "dd/mm/yy hh:mm:ss " + text + CR LF in code page 1252. Both the user-interface thread
// and the item-sale thread write it; one writer at a time, every line whole.
#include <QtCore/QString>

// True while [LOCALCONFIG] LOG of VorpaneECF.Ini is exactly "SIM". The file is read
// again only when it changed, so asking for every line stays cheap.
bool LogAtivo();

// Appends one line while the log is on. Never raises: a failed write would otherwise
// undo the step it records (an item already printed); it is reported on standard error.
void EscreveLog(const QString& texto);
