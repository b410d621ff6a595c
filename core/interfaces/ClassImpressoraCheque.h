#pragma once
// The separate cheque printer as the till holds it: start-up makes one while [IMPCHEQUES]
// USAIMPCHEQUES is on, and the cheque dialog prints through it.
#include <QtCore/QDate>
#include <QtCore/QString>

class TImpressoraCheque {
public:
    virtual ~TImpressoraCheque() = default;
    // True only when the printer took the cheque. `banco` is the 4-character bank code.
    virtual bool ImprimeCheque(const QString& banco, const QString& favorecido, double valor, const QString& cidade,
                               const QDate& data, const QString& mensagem) = 0;
};
