#pragma once
// The consumer's CPF or CNPJ as the consumer-document dialog accepts it.
#include <QtCore/QString>

struct TDocumentoConsumidor {
    QString documento; // masked; empty for none
    QString recusa;    // the message when the text is refused
};

// Dots, dashes and slashes are dropped; 11 characters are a CPF, 14 a CNPJ, each checked
// by its digits (a letter fails the check) and given back in its mask.
TDocumentoConsumidor ConfereDocumentoConsumidor(const QString& texto);
