#pragma once
// Every dialog the closing opens from inside another goes through these openings, so that a
// screen never names a concrete dialog: the forms register the real ones, tests register
// canned answers. An opening nobody registered answers as if the operator had cancelled.
#include "core/Dialogos.h"

class PaymentContext;

namespace DialogosFechamento {

// TFEncDinheiro.InformaValor: the cash amount in cents, 0 when cancelled.
extern TDialogo<qint64()> InformaDinheiro;
// TFEncTicket: adds its amount to the screen's ticket amount itself.
extern TDialogo<void(PaymentContext&)> InformaTicket;
// TFDescAcre.InformaDescontoAcrescimo(kind "D" or "A", base, current final value): the
// absolute amount, 0 when cancelled.
extern TDialogo<double(const QString&, double, double)> InformaDescontoAcrescimo;
// TFMidia.PerguntaMidia: true when finalising may go on.
extern TDialogo<bool()> PerguntaMidia;

} // namespace DialogosFechamento
