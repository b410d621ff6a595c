#pragma once
// The checks every family makes of what its printer's clock and rounding queries answer.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>

class TBufferResposta;
class TZuvImp;

// A printer's "ddmmyy" as "dd/mm/yy".
QString DataComBarras(const QString& ddmmyy);
// The movement date as the driver keeps it: one that does not read as a date (no movement yet,
// "000000", a garbled or missing reply) is today's.
QString DataMovimentoOuHoje(const QString& data);

// The printer's date and time against the computer's: within 15 minutes either way the
// driver keeps the printer's "hh:mm" and True; otherwise the message with both, False.
bool ConfereRelogioImpressora(TZuvImp& driver, const QDateTime& impressora);
// The message of a printer clock that does not read as a date and time.
void AvisaRelogioIlegivel(TZuvImp& driver);
// The rounding mode from the printer's one-character flag ("0" rounds "A", "1" truncates
// "T"); another reply leaves `texto` as it was. `consulta` fills the buffer under the
// return-code check; an exception inside it is shown.
void LeArredondamento(const std::function<bool(TBufferResposta&)>& consulta, QString& texto);
