#pragma once
// What one printer's paper says of each item sold on a day, read from the coupon lines the
// simulated printer printed (items, item discounts, item cancellations, the coupon's discount
// or surcharge, coupons cancelled after they closed or while open), never from the program's
// records: the figures the fiscal files must repeat item by item, product by product and
// totaliser by totaliser.
#include "LeitorArquivosDia.h"
#include "standins/simecf/EstadoEcf.h"

#include <QtCore/QSet>

namespace dia {

// An item as its lines on the coupon show it.
struct ItemDoPapel {
    QString coo, numero, codigo; // "000012", "001", the product's code
    QString tributo;             // as the files code its totaliser: "01T1700", "04S0500", "F1", "I1", "N1"
    qint64 quantidade = 0, bruto = 0, desconto = 0;
    qint64 parte = 0;            // its share of the coupon's discount (negative) or surcharge
    bool cancelado = false;      // cancelled by itself
    bool cupomCancelado = false; // its coupon cancelled, after it closed or while open
    bool taxado = false;         // an ICMS rate
    QString aliquota;            // the ICMS rate as the files write it ("17,00"), else "0,00"

    qint64 Liquido() const { return bruto - desconto; }
    bool Vale() const { return !cancelado && !cupomCancelado; }
    // What the item is worth in the day's sale: its net value with its share.
    qint64 Valor() const { return Vale() ? Liquido() + parte : 0; }
};

// The items of the fiscal coupons moved on one of `dias`, in the order printed. The coupon's
// adjustment is spread as the printer spreads it over its totalisers (each its share cut to
// the cent, the cents left to the largest), and each totaliser's share over its items the
// same way.
QList<ItemDoPapel> ItensDoPapel(const QList<simecf::Documento>& documentos, const QSet<QDate>& dias);

// "product rate" ("000010 17,00"; "0,00" for the untaxed kinds) -> its figures over the items.
QMap<QString, ResumoProduto> ResumoDoPapel(const QList<ItemDoPapel>& itens);

} // namespace dia
