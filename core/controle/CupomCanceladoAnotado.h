#pragma once
// A coupon the printer cancelled while the database could not take the cancellation (a
// database file the system will not let the engine write, a server gone): noted in
// VorpaneECF.Ini before the printer's command, with what its closing row keeps of the
// printer, and recorded once the database takes writes, while the till runs and at each
// start, the operator told of each one recorded. A note never stands for a coupon the
// printer did not cancel: a refusal or a failure of the command takes it back.
#include "core/interfaces/CabecalhoCupom.h"

#include <QtCore/QList>

// Both raise plataforma::ErroIni when the settings file cannot be written.
void AnotaCupomCancelado(const TCabecalhoCupom& cupom);
void DesanotaCupomCancelado(const QString& cupom);
QList<TCabecalhoCupom> CuponsCanceladosAnotados();

// What the operator reads of a coupon cancelled on paper whose record waits.
QString AvisoCancelamentoAnotado(const QString& cupom, const QString& motivo);

// Where the noted coupons are recorded from. At the start a noted coupon the printer still
// holds open was never cancelled (the till stopped before the printer answered): the start's
// step for an open coupon cancels it and the note follows that. What still cannot be
// recorded is told at the start; while selling it is only logged (the sale's own writes
// tell the operator that the database refuses).
enum class TMomentoGravacao { Inicio, Venda };
// The count recorded. Never raises.
int GravaCuponsCanceladosAnotados(TMomentoGravacao momento);
