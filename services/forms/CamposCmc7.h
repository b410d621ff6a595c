#pragma once
// The edits a CMC7 reading fills, as the capture and the layout dialog both show them.
#include "services/LeituraCmc7.h"

class QLineEdit;

struct CamposCmc7 {
    QLineEdit* CodBarra;
    QLineEdit* CodBanco;
    QLineEdit* MostraBanco;
    QLineEdit* CodAgen;
    QLineEdit* NumCheque;
    QLineEdit* Conta;

    // The line rewritten as adjusted (without reading it again) and what it gave.
    void Mostra(const QString& digitado, const cmc7::TLeitura& leitura, const QString& nomeBanco) const;
};

// A damaged line: the reader's message; the caller then clears its fields.
void AvisaLeituraDanificada();
