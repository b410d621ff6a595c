#pragma once
// The other-documents row of a cash operation or a cancelled coupon, read from the printer's
// counters right after the printer acted, so it describes the document just printed.
#include "core/interfaces/ClassAnexoVI.h"

#include <QtCore/QList>
#include <functional>

class TZuvImp;

// The COO of the document the printer just finished: with nothing open, a printer that
// counts the next document names the COO after it.
int CooDocumentoImpresso(TZuvImp& impressora);
// The COO the printer will give the next document it issues, read with nothing open and
// without messages: the one after the last document's. 0 where the printer does not tell it.
int CooProximoDocumento(TZuvImp& impressora);

// COO, GNF and the last document's date and time; GRG and CDC stay 0.
TDemaisDocumentos DocumentoDaImpressora(const QString& denominacao);
// The non-fiscal receipt just printed with the prepared receipt's payment form and the
// amount the printer took in it.
TDemaisDocumentos ReciboDaImpressora(double valor);

// The counter that moves once for each document of a kind: a report's GRG, a linked
// voucher's CDC, and GNF for a receipt, which has neither.
enum class TContadorDocumento { GNF, GRG, CDC };

// One print that may issue several documents (a report's two copies, a voucher per card),
// each to be listed with its own counters. Made before the print, it notes the printer's
// COO and the kind's counter; afterwards Emitidos lists what the printer issued since.
class TImpressaoDocumentos {
public:
    TImpressaoDocumentos(const QString& denominacao, TContadorDocumento contador);
    // The same record from the counters noted before a print, read back after a stop.
    TImpressaoDocumentos(const QString& denominacao, TContadorDocumento contador, int coo, int numero);

    const QString& Denominacao() const { return denominacao_; }
    TContadorDocumento Contador() const { return contador_; }
    int Coo() const { return coo_; }
    int Numero() const { return numero_; }

    // One row per document the COO went past, numbered back from the counters read now; a
    // counter of the kind that moved less than the COO leaves out the documents before
    // (another kind the driver printed first), and one that did not move leaves the kind's
    // counter at 0 on the rows. A printer that does not tell its COO counts
    // one document when the print answered success. A failed print lists what the printer
    // issued all the same: it is on the paper. The counters are read after a failure without
    // messages, and a reading that fails then lists nothing; one that fails after a success
    // is told as a document not recorded.
    QList<TDemaisDocumentos> Emitidos(bool impresso) const;

private:
    QList<TDemaisDocumentos> Lidos(bool impresso) const;

    QString denominacao_;
    TContadorDocumento contador_;
    int coo_ = 0;
    int numero_ = 0;
};

// Prints through `imprime` and writes the row of every document the printer issued
// meanwhile, in a transaction level of its own (inside a caller's unit, that unit keeps
// them), also when the print failed after the printer took a document. The answer is the
// print's: once the paper exists a row that cannot be written is only told, or the caller
// would print the document again.
bool ImprimeRegistrando(const std::function<bool()>& imprime, const QString& denominacao, TContadorDocumento contador);

// Rows of documents already on paper, written in a transaction of their own after the work
// that printed them ended, whatever its outcome: the paper cannot be taken back. A failure is
// logged and shown, never raised.
void RegistraDocumentosImpressos(const QList<TDemaisDocumentos>& documentos);
// The message of a printed document whose row could not be written.
void AvisaDocumentoNaoRegistrado(const QString& motivo);
