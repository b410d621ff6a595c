#pragma once
// TUrano2EFC: the Urano printers with a cheque station, over Dll2efc3.dll (the 1EFC library's
// functions plus NomeMoeda and ImprimeCheque). Everything else is TUrano's; lines are 40
// characters.
//
// ImprimeCheque: NomeMoeda("REAL", "REAIS") (its answer ignored), then the layout file
// LAYOUTCHEQUEBANCO<bank>.TXT written atomically in the base folder (8 CR LF lines, the same
// positions for every bank), then ImprimeCheque(layout file, bank number = characters 2 to 4
// of the bank code, amount in cents, payee, city, message or " ", date DDMMYY). On success
// the driver waits 12 s on the sleeper while the cheque prints and deletes the layout; after
// a refusal the layout stays. A bank code that is not digits, or a layout that cannot be
// written, answers False with a message naming it; nothing reaches the printer.
#include "devices/urano/classUrano.h"

class TUrano2EFC : public TUrano {
public:
    TUrano2EFC();

    bool ImprimeCheque(const QString& banco, double valor, const QDate& data, const QString& mensagem,
                       const QString& favorecido, const QString& cidade) override;

    // The layout's 8 lines for a bank code, without their CR LF.
    static QStringList LinhasLayoutCheque(const QString& banco);
};
