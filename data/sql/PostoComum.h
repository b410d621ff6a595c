#pragma once
// What the fuel station's reads and writes share: the shift a write is booked to, the
// logged operator, an open statement handed to a caller, and the way a write reports a
// database failure.
#include "core/interfaces/uDmPdvFisc.h"
#include "data/firebird/Consulta.h"

#include <functional>
#include <memory>

class TDmFireBird;

namespace sql {

// The shift of the logged operator's salesman that holds the computer's now: today's
// date and now between its opening and closing times, compared as "hh:mm:ss" texts, in
// any status. Both empty when there is none; a write goes on with them empty.
struct TurnoGravacao {
    QString controle;
    QString codTurno;
};
TurnoGravacao TurnoDaGravacao(TDmFireBird& dm);

QString VendedorLogado();
QString UsuarioLogado();

// Opens the statement once, into a cursor the caller reads row by row; a database failure
// raises ErroBancoDados with the prefix directly before the reason.
std::unique_ptr<TCursorLinhas> AbreCursor(std::unique_ptr<Consulta> q, const QString& prefixo);

// Runs the write; a database failure (ErroBanco, or ErroBancoDados of a step) shows the prefix and the reason (kind
// Informação) and answers false.
bool GravaOuInforma(const QString& prefixo, const std::function<void()>& grava);

} // namespace sql
