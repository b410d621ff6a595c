#pragma once
// The day's partial totals as the Bematech-form libraries answer them (445 characters of
// 14-digit amounts with 2 implied decimals), and the cash they leave in the drawer: the
// sales of every rate, exempt, non-incidence, substitution and the non-fiscal totalizers
// and the supplies, less the withdrawals.
#include <QtCore/QtGlobal>
#include <optional>

class TBufferResposta;
class TZuvImp;

// In cents; none when a field is not digits or the reply is too short.
std::optional<qint64> CaixaDosTotalizadores(const TBufferResposta& totais);
// Whether the drawer holds a withdrawal of `valor`; totals that cannot be read say no, with
// the message.
bool CaixaCobreSangria(TZuvImp& driver, const TBufferResposta& totais, double valor);
