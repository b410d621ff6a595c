#pragma once
// TSwedaST200: the Sweda ST-120 and ST-200, which add the journal-memory (MFD) mirrors by
// date and by COO to the ST-100 driver.
#include "devices/sweda/classSwedaST100.h"

class TSwedaST200 : public TSwedaST100 {
public:
    bool GeraEspelhoMFDData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal) override;
    bool GeraEspelhoMFDCOO(const QString& arquivo, const QString& cooInicial, const QString& cooFinal) override;
};
