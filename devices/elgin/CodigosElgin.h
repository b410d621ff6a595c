#pragma once
// The texts of the Elgin printer's command codes (DLLG2_ObtemCodErro) and of elgin.dll's
// results, as TElgin shows them.
#include <QtCore/QString>

#include <span>

// The code's text; empty for 0 and for a code the printer does not define.
QString MensagemCodigoElgin(int codigo);
// Every code that has a text, in order (186 of them).
std::span<const int> CodigosElgin();

// The text of an elgin.dll result other than 1; empty for a result without one.
QString MensagemRetornoElgin(int resultado);
