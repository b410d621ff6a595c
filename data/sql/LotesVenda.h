#pragma once
// The lots a sale takes, kept per coupon in LoteMovBaixa: one row per company, product and
// lot, holding the quantity the coupon's items took from it.
#include "data/sql/kit/ChavesCupom.h"

class TColLotes;
class TDmFireBird;

namespace sql {

// The lots of an open select naming the columns of Lotes (the document as Documento), one per row.
std::unique_ptr<TColLotes> LeLotes(Consulta& q);
// Adds each lot's quantity taken to its row (created by the first item that takes it).
void GravaLotesItem(TDmFireBird& dm, const ChavesCupom& c, const TColLotes* lotes, const QString& cliente);
// Takes each lot's quantity back; the row goes once nothing of it is left.
void EstornaLotesItem(TDmFireBird& dm, const ChavesCupom& c, const TColLotes* lotes);

} // namespace sql
