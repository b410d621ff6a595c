#pragma once
// The current coupon as the table files key it: the till zero-filled to 4 digits and the
// printer's COO for the closing and item rows, the document code and the movement date for
// the side records of the back office.
#include <QtCore/QChar>
#include <QtCore/QDate>
#include <QtCore/QString>

class TDmDBF;
class TTabelaAberta;

struct TCupomDbf {
    QString pdv;      // 4 digits
    QString pdvCurto; // the settings' PDV, as the settings hold it
    QString coo;
    QString documento; // letter + characters 2 to 6 of the COO
    QChar letra;
    QDate data;      // the printer's movement date
    QString maquina; // the printer's ECF number, in Maquina's 3 characters
};

TCupomDbf CupomAtual(TDmDBF& dm);
// A coupon of this till other than the printer's current one, as the closing table's current
// row (its closing row) dates it.
TCupomDbf CupomDaLinhaEncerra(TDmDBF& dm, const QString& coo);

// Item numbers are the queue position + 1 in 3 digits.
QString NumeroItemDbf(int indice);

// The closing row of (PDV, coupon) in the closing table, current when found.
bool LocalizaEncerra(TDmDBF& dm, const QString& pdv, const QString& coo);

// The closing table's current row as its coupon's owner: a coupon number comes back when a
// printer is replaced or two tills share a PDV, so a row found by (PDV, coupon) is the
// current coupon's only when its movement date and machine are the printer's.
struct TDonoCupomDbf {
    QDate data;
    QString maquina;
    bool fechado = false;

    bool DoCupom(const TCupomDbf& cupom) const;
    // Why the current coupon may not be written into this row, and what the shop does.
    QString MotivoRecusa(const TCupomDbf& cupom) const;
};
TDonoCupomDbf DonoEncerraAtual(TDmDBF& dm);
// The first item row of (PDV, coupon[, item[, product]]), current when found.
bool LocalizaItemVenda(TDmDBF& dm, const QString& pdv, const QString& coo, const QString& item = {},
                       const QString& produto = {});
