#pragma once
// What the printer prints outside a coupon (a withdrawal, a supply, the day opening, a
// settlement's receipt and vouchers) is recorded after the print, and the database may refuse
// then, or the till stop before it: the paper would stay without its rows. So each such print
// is noted in VorpaneECF.Ini before the printer is asked (core/controle/NotaDocumento.h), the
// note takes the rows of what the printer issued once it answered, and it goes once those rows
// are in the database. A settlement's receipt carries the settlement's figures in its note
// (LiquidacaoAnotada.h): a receipt the printer issued has its settlement recorded with its
// rows, unless the settlement's own commit did it first. What a failure left noted is recorded
// as soon as the database takes writes again: when the operator asks, when a lost connection
// comes back, before the next such print and before a Z's register file is made, and at the
// next start, which also judges by the printer's counters a print that a stop cut. The
// operator is told what was recorded.
#include "core/controle/NotaDocumento.h"

#include <QtCore/QStringList>

// One print and its note.
class TImpressaoAnotada {
public:
    // Notes the print about to be asked. Raises plataforma::ErroIni when the settings file
    // cannot take the note: the print must not be asked then.
    TImpressaoAnotada(const QString& denominacao, TContadorDocumento contador, const TDadosAnotados& dados);
    TImpressaoAnotada(const TImpressaoAnotada&) = delete;
    TImpressaoAnotada& operator=(const TImpressaoAnotada&) = delete;

    // After the print, with its answer: the rows of what the printer issued (a failed print
    // lists what it issued all the same), kept in the note; a print that issued nothing takes
    // its note away. A failed print first has what it left open on the printer ended, and one
    // whose document came out without its amount (TZuvImp::documentoSemValor) keeps neither
    // the cash record, the payment nor the settlement (RelatoRecusa says what it left). A
    // print that never answered (an exception through it) leaves its note to the next start,
    // as a stop would.
    QList<TDemaisDocumentos> Emitidos(bool impresso);
    // What Emitidos listed came out without the print's amount: a settlement's receipt so
    // issued holds no money, and settles nothing.
    bool SemValor() const { return semValor_; }
    // What the operator is to be told of a cash document or a receipt the printer refused but
    // issued, as it is recorded (logged already); empty otherwise. The caller tells it, with
    // what else it knows of the refusal.
    const QString& RelatoRecusa() const { return relatoRecusa_; }
    const TNotaDocumento& Nota() const { return nota_; }

private:
    TNotaDocumento nota_;
    bool semValor_ = false;
    QString relatoRecusa_;
};

enum class TGravacaoAnotada {
    Gravada,    // its rows went into the database now
    JaGravada,  // its rows were there already: a stop came between their commit and the note's end
    NaoGuardada // the back end keeps no record of the operation (table files): nothing to wait for
};
// The rows of a note whose print ended, and its cash record, in one transaction; then the note
// goes. A settlement the note carries is recorded first, in a transaction of its own, and
// `liquidacao` takes what the operator is told of it (empty when nothing of it was written).
// Raises the database's failure, and the note stays.
TGravacaoAnotada GravaDocumentoAnotado(const TNotaDocumento& nota, QString* liquidacao = nullptr);
// The settlement a receipt's note carries is no longer the note's to record: its own commit
// recorded it (a settings file that refuses leaves it there, and its documents are then found
// settled), or it was undone (logged when it cannot go).
void RetiraLiquidacao(TNotaDocumento& nota);
// "COO 000012, 000013": the documents a print issued, empty when the printer tells no COO.
QString CoosDaNota(const TNotaDocumento& nota);
// "Sangria de R$ 10,00 (COO 000012)": what the operator is told of a recorded note.
QString DescricaoGravada(const TNotaDocumento& nota);

// While the till runs, at a point where the database may take writes again and the printer is
// idle (between sales, before the next such print, before a Z's register file): every note
// whose print ended is recorded in the order printed, and the operator told which were. Never
// inside a running transaction, which would take the rows with it. Empty when nothing printed
// is left unrecorded; else why (also logged), the rest noted for the next time.
QString RegistraDocumentosAnotados();

// At start-up, before anything prints: a print a stop cut is judged by the printer's counters
// (recorded when the printer issued it, forgotten otherwise), every note is recorded, and a
// settlement a stop cut before its receipt came out is told.
void ConcluiDocumentosAnotados();
