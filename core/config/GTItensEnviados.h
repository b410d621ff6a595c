#pragma once
// The printer adds an item's gross amount to its grand total the moment it takes the item;
// the till stores that total only afterwards. What went to the printer since the stored
// total is noted first, in a file beside VorpaneECF.Ini, so a start-up after a run that
// ended in between knows by how much the printer may be ahead (a discount does not make it
// less).
#include <QtCore/QString>

class TFuncoesVorpane;

// Where the stored grand total is kept, scrambled: [LOCALCONFIG] GRANDETOTAL of
// VorpaneECF.Ini in the base folder.
inline const QString kIniEcf = QStringLiteral("VorpaneECF.Ini");
inline const QString kSecaoLocal = QStringLiteral("LOCALCONFIG");
inline const QString kGrandeTotal = QStringLiteral("GRANDETOTAL");

// Before an item's command: adds its gross amount, rounded up to the cent, to what was sent
// since the stored grand total, durable before it returns. A failed write raises
// plataforma::ErroGravacao.
void AnotaItemEnviado(const TFuncoesVorpane& funcoes, double bruto);

// Cents sent since the stored grand total gtGuardado (as it reads unscrambled); 0 when the
// note is of another total, missing or unreadable.
qint64 CentavosEnviadosDesde(const TFuncoesVorpane& funcoes, const QString& gtGuardado);
