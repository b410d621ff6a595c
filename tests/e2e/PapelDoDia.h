#pragma once
// What one printer's paper says of each product sold on a day, read from the coupon lines
// the simulated printer printed (items, item discounts, item cancellations, the coupon's
// discount or surcharge, cancelled coupons), never from the program's records: the figures
// the period sales file's per-product summary must repeat for one till and one day.
#include "LeitorArquivosDia.h"
#include "standins/simecf/EstadoEcf.h"

namespace dia {

// "product rate" ("000010 17,00"; "0,00" for the untaxed kinds) -> its figures.
QMap<QString, ResumoProduto> ResumoDoPapel(const QList<simecf::Documento>& documentos, const QDate& movimento);

} // namespace dia
