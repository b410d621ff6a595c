#pragma once
// An item the printer took whose commit was cut with no answer (a stalled server, its answer
// lost) may still take effect on the server: it is neither sold nor cancelled until the
// database tells. Asking it again at once would hold the operator a second bound, and a
// database that cannot tell yet is no reason to end the program; so the coupon waits, open,
// with the item on paper (the index past it, the queue cut after it), and every key that
// would change the coupon (an item, the closing, a cancellation, the functions menus) is
// refused naming the item. The sale screen's watch (core/tela/VigiaPendencias.h) asks again
// once the server answers, as a key that finds it back does: a recorded item stays in the
// coupon; one the database does not hold is cancelled on the printer, in the coupon still
// open. Leaving the till meanwhile leaves the coupon to the next start, which cancels it on
// the printer and in the database together.
#include "core/controle/CupomNaoGravado.h"

#include <QtCore/QString>

// Item `indice` (0-based) of the open coupon is on paper with its recording undecided; the
// operator is told why (`motivo`) and what happens next.
void ItemGravacaoIncerta(int indice, const QString& motivo);

// True when the coupon may go on: nothing undecided, or decided now (the operator told).
// Otherwise the operator is told what waits, except for the watch (`Volta`); the menus
// (`Funcoes`) do not wait on a server known gone.
bool ConcluiItemIncerto(TEsperaGravacao espera);

// The status line's subject while an item waits ("Item 003"), empty when none does.
QString ItemAguardandoGravacao();

// Leaving the till with an item undecided: Sai once the operator agreed (the next start
// cancels the coupon), Fica when not, SemPendencia when nothing waits any more.
TSaidaCupomNaoGravado SaidaComItemIncerto();

// The program ends with the coupon open and an item on paper the database may not hold: the
// next start cancels that coupon on the printer and in the database together.
void EncerraComCupomAberto();
