#pragma once
// The other-documents row of a cash operation or a cancelled coupon, read from the printer's
// counters right after the printer acted, so it describes the document just printed.
#include "core/interfaces/ClassAnexoVI.h"

class TZuvImp;

// The COO of the document the printer just finished: with nothing open, a printer that
// counts the next document names the COO after it.
int CooDocumentoImpresso(TZuvImp& impressora);

// COO, GNF and the last document's date and time; GRG and CDC stay 0.
TDemaisDocumentos DocumentoDaImpressora(const QString& denominacao);
