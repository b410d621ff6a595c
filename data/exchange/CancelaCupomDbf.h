#pragma once
// The cancellation of the current coupon on table files: what its items and its closing
// wrote is taken back, except the cheques (PreTerc, which the finance office handles) and
// the Farmácia Popular rows (cancelled apart). Rows are matched by the coupon's document
// code and its movement date, so an older coupon of the same code is left alone.
#include <QtCore/QString>

class TDmDBF;
struct TCupomDbf;

class TCancelaCupomDbf {
public:
    TCancelaCupomDbf(TDmDBF& dm, const TCupomDbf& cupom) : dm_(dm), cupom_(cupom) {}

    void Executa();

private:
    void EstornaItensCupom(const QString& cliente, double acrescimo, bool fechado);
    void LiberaPedidoImportado();

    TDmDBF& dm_;
    const TCupomDbf& cupom_;
};
