#pragma once
// What the till keeps of a Z when the printer's driver cannot tell it. A driver that reads no
// movement date answers a clock's day, which is the next one for a Z taken the morning after:
// the Z then closes the last day of this printer's documents that no stored Z closed yet. A
// driver that reads none of the Z's data leaves the Z's own COO and the printer's grand total
// (its answer, or the running total of its coupons) stored with that day, so the files of
// every later month give the Z's figures and not ones that start again with each file.
#include <QtCore/QDate>

// The movement day the Z about to be taken closes: the printer's answer where its driver
// reads it, else the last day of its documents after its last stored Z, else today.
QDate DiaDaReducaoZ();

// The printer's COO read right after its Z, before anything else prints: the Z's own. 0 when
// the printer does not answer.
qint64 CooDaReducaoZ();

// The Z of `movimento` stored for a driver that reads none of its data. NaoGuardada: the back
// end keeps no Z (the table files), and nothing waits. Falhou, the reason shown: the database
// refused it, and the step stays pending.
enum class TGravacaoZSemDados { Gravada, NaoGuardada, Falhou };
TGravacaoZSemDados RegistraReducaoZSemDados(const QDate& movimento, qint64 coo);
