#pragma once
// The Urano libraries' return codes: 0, 33, 48 and 118 are success; the 102 codes below
// have a message; any other code is a silent failure.
#include <QtCore/QList>
#include <QtCore/QString>

// The message of a code; empty for a code with none.
QString MensagemCodigoUrano(int codigo);
// The codes that have a message, in ascending order (for the table's own test).
QList<int> CodigosComMensagemUrano();
