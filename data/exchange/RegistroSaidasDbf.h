#pragma once
// The fiscal output book (LIV\RegSaid): one line per day, fiscal code, rate and tax class,
// summed over the day's coupons. Other tills post to the same lines, so a line only ever
// moves by an amount.
#include <QtCore/QString>
#include <QtCore/QtGlobal>

class TDmDBF;
struct TCupomDbf;

struct TItemLivroSaidas {
    QString codAliquota; // the printer's tax code of the item
    double aliquota = 0;
    qint64 valor = 0; // cents: the item's total with its share of the adjustment
};

class TRegistroSaidasDbf {
public:
    TRegistroSaidasDbf(TDmDBF& dm, const TCupomDbf& cupom) : dm_(dm), cupom_(cupom) {}

    // The book exists below the root (it is opened only then).
    bool Existe() const;
    // Adds (sinal 1) or takes back (sinal −1) the item's value on its line; a line to take
    // back from that is not there is left alone.
    void Soma(const TItemLivroSaidas& item, int sinal);

private:
    TDmDBF& dm_;
    const TCupomDbf& cupom_;
};
