#pragma once
// What must follow the printer's Z reduction: last month's fiscal-memory reading on the
// month's first Z, the Z's rows in the database, the day's register file and the day marked
// closed. The printer's Z cannot be undone and its reply can be lost, so the Z is noted in
// VorpaneECF.Ini before the printer's command, with what tells afterwards whether the
// printer made it (its Z counter and the movement date of its last Z), and each step is
// crossed out of the note once done. A reply lost with the printer gone, a till stopped, a
// database that failed or a printer that did not give the Z's data its driver reads leaves
// the rest noted, and the next start finishes it and says what it made; a register file that
// could not be written stays pending (core/controle/RegistroDoDia.h).
#include "core/controle/RegistroDoDia.h"

enum class TResultadoReducaoZ {
    Emitida,  // the printer closed the day, and what follows the Z ran
    Recusada, // the printer made no Z (or cannot tell and said it failed): nothing changed
    Incerta,  // the printer cannot tell now whether it made the Z: the next start settles it
};

// Before the printer's Z. False, the reason shown, when the note cannot be written: the Z is
// then not asked, since nothing could finish it if its reply were lost.
bool MarcaReducaoZEmCurso();

// After the printer's Z with its answer. A failed answer is judged by the printer's counters
// (a lost reply of a Z the printer made reads as a Z made), unless the printer's counters told
// nothing before the command either: its answer stands then. A Z made runs what follows it in
// its order; a Z not made drops the note; an uncertain one keeps it and says so.
TResultadoReducaoZ ConcluiReducaoZ(bool impressoraConfirmou);

// At start-up, before the printer's last Z is recorded: the register files still pending are
// made, and a noted Z that the printer made is finished; the operator is told what was made.
void ConcluiReducaoZEmCurso();

// [REDUCAO_Z] DIA_ABERTO := "N": the next start asks for the day opening.
void FechaDiaAberto();
