#pragma once
// The cancellation of a closed coupon while the printer runs it. The printer cancels first
// and the database commits after, so a till stopped between the two (or a reply lost on
// the way back) would leave the coupon sold in the database and cancelled on the printer.
// The coupon and the printer's document counter are written to VorpaneECF.Ini before the
// printer's command and cleared once the database agrees with the printer.
#include <QtCore/QString>

struct TCancelamentoEmCurso {
    QString cupom;    // the coupon's number, as the database keys it
    int cooAntes = 0; // the printer's document counter before its command
};

// A printer that keeps no document counter (0) cannot tell afterwards: nothing is marked.
void MarcaCancelamentoEmCurso(const TCancelamentoEmCurso& cancelamento);
void DesmarcaCancelamentoEmCurso();
// The cancellation in flight, an empty coupon when none.
TCancelamentoEmCurso CancelamentoEmCurso();

// Settles a marked cancellation with the printer: its cancellation of a closed coupon is a
// document of its own, so a counter one past the marked one says it cancelled the coupon,
// and the database then cancels it too (once) and records the printer's document; the
// marked counter says it did not, and the coupon stays sold. An unreadable counter or a
// failed database step keeps the mark for the next try. True when the printer cancelled
// the coupon and the database now says so too.
bool ConcluiCancelamentoEmCurso();
