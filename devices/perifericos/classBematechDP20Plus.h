#pragma once
// The Bematech DP20 Plus cheque printer, a device of its own beside the fiscal printer,
// over BEMADP32.DLL. The port is opened and closed around every cheque.
#include "core/interfaces/ClassImpressoraCheque.h"

class TBemaDP20Plus : public TImpressoraCheque {
public:
    // The library's text when it cannot be loaded; raised to the cheque dialog.
    static QString TextoFalhaCarregaDll();

    // Prints with the bank's last three digits, the amount "1500,00", the date "ddmmyyyy"
    // and no message (the dialog's "BOM PARA" line is not printed). False when the port or
    // the print failed; the printer's message is shown. A lost reply is not retried: the
    // cheque may have been printed, and a second one would be a second payment.
    bool ImprimeCheque(const QString& banco, const QString& favorecido, double valor, const QString& cidade,
                       const QDate& data, const QString& mensagem) override;

    void CarregaDll();
    bool AbrePorta(const QString& porta);
    bool FechaPorta();
    // 1 is success; -3, -2 and 0 show their message (Informação); every other code is a
    // failure without one.
    static bool TrataRetorno(int codigo);
};
