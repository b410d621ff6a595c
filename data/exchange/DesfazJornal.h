#pragma once
// Takes a transaction on table files back from its journal, last write first:
// - an appended record is deleted by its number; a deleted one is recalled in place;
// - a changed record gets back, column by column, what it held before, wherever it still
//   holds what the write left (what another program wrote since stays);
// - the balances other tills post to as well (SaldosC, SaldosT) move back by the amount
//   the write moved them, never to an old value; a balance row the transaction added goes
//   only when nobody else posted to it;
// - the running stock values (MvGeral's EstoqAnt and PrecMedAnt, Produto's Estoque and
//   PrecoMedio) are replayed from the movements once the records are back.
// Each step is noted in the journal with the record before and after it, so an undo cut
// short by a crash is finished by the next one with every step made once. Writes whose
// own entry shows they never reached the table are passed over.
#include <QtCore/QtGlobal>

class TDmDBF;

namespace dbf {
class ArquivoJornal;
}

// The journal is emptied at the end, once the tables are on the disk. The count of writes
// taken back. Raises ErroBancoDados, leaving the journal for another try.
int DesfazJornal(TDmDBF& dm, dbf::ArquivoJornal& jornal);
