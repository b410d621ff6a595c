#pragma once
// The other-documents row of a cash operation or a cancelled coupon, read from the printer's
// counters right after the printer acted, so it describes the document just printed.
#include "core/interfaces/ClassAnexoVI.h"

// COO, GNF and the last document's date and time; GRG and CDC stay 0.
TDemaisDocumentos DocumentoDaImpressora(const QString& denominacao);
