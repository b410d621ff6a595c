#pragma once
// The other-documents row of a cash operation or a cancelled coupon, read from the printer's
// counters right after the printer acted, so it describes the document just printed.
#include "core/interfaces/ClassAnexoVI.h"

#include <QtCore/QList>

class TZuvImp;

// The COO of the document the printer just finished: with nothing open, a printer that
// counts the next document names the COO after it.
int CooDocumentoImpresso(TZuvImp& impressora);

// COO, GNF and the last document's date and time; GRG and CDC stay 0.
TDemaisDocumentos DocumentoDaImpressora(const QString& denominacao);
// The non-fiscal receipt just printed with the prepared receipt's payment form and the
// amount the printer took in it.
TDemaisDocumentos ReciboDaImpressora(double valor);
// A linked voucher just printed ("CN"), with the printer's CDC.
TDemaisDocumentos VinculadoDaImpressora();

// Rows of documents already on paper, written in a transaction of their own after the work
// that printed them ended, whatever its outcome: the paper cannot be taken back. A failure is
// logged and shown, never raised.
void RegistraDocumentosImpressos(const QList<TDemaisDocumentos>& documentos);
// The message of a printed document whose row could not be written.
void AvisaDocumentoNaoRegistrado(const QString& motivo);
