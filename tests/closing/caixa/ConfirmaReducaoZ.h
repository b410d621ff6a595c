#pragma once
// The question the Z reduction asks before it closes the till's day, word for word as the
// operator reads it; the reductions with and without a fuel forecourt both answer it.
#include <QtCore/QString>

inline const QString kConfirmaZ = QStringLiteral("Atenção: \rEsta função irá interromper a utilização do PDV na data "
                                                 "da redução Z atual!\rConfirma a emissão da redução \"Z\"?");
