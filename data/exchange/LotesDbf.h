#pragma once
// Lot consumption when the shop tracks lots (Paramet.ContValid): Validad holds each lot
// with the quantity taken from it (QuantBaixa) and TotBaixado once it is used up; HistVal
// one row per lot and coupon with the quantity taken, which the cancellation gives back.
#include <QtCore/QString>

class TDmDBF;
class TTabelaAberta;
struct TCupomDbf;

class TLotesDbf {
public:
    TLotesDbf(TDmDBF& dm, const TCupomDbf& cupom) : dm_(dm), cupom_(cupom) {}

    bool Ativo() const;
    // Takes `quantidade` of the product from its lots, oldest first in the tag's order;
    // what no lot holds stays unconsumed.
    void BaixaLotes(const QString& produto, double quantidade);
    // Gives back what this coupon's item of `quantidade` took of the product, lot by lot,
    // and deletes its history.
    void EstornaLotes(const QString& produto, double quantidade);

private:
    // Validad's tag whose key begins with the product (the other keys of the table differ
    // between versions).
    TTabelaAberta& Validad() const;
    void GravaHistoricoLote(const QString& produto, const QString& lote, double quantidade);

    TDmDBF& dm_;
    const TCupomDbf& cupom_;
};
