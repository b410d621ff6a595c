#pragma once
// The totaliser a withdrawal or supply goes to, as [TOTALIZADORES] names it: one of the
// printer's numbered non-fiscal totalisers ("04-Sangria"), or the printer's own withdrawal or
// supply ("SA", "SU").
#include <QtCore/QString>

// A numbered totaliser makes the document a non-fiscal receipt, whose payment the printer
// counts among its means of payment; its own withdrawal and supply count none.
bool TotalizadorCaixaNumerado(const QString& totalizador);
