#pragma once
// The date as the closing's operators type and read it: day, month, four-digit year.
#include <QtCore/QString>

inline const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
