#pragma once
// The checkout scale as the item validation reads it: the weight, or 0 when nothing
// usable was read. A P05 scale that answers with a status letter stores it in the
// controller's scale status instead.
#include <QtCore/QString>

class TBalanca {
public:
    virtual ~TBalanca() = default;
    // The weight as text; the serial scale answers its last raw reply instead.
    virtual void RetornaLeitura(QString& leitura) { leitura = QString::number(LePeso(), 'g', 15); }
    virtual double LePeso() { return 0.0; }
};
