#pragma once
// The fixed-width replies the simulated printer gives through every maker adapter (positions
// 1-based, amounts with 2 implied decimals and no separator).
//
// Last Z reduction, 631 characters: 1-2 mode "00"; 4-21 grand total (18); 23-36 cancellations;
// 38-51 discounts; 53-116 the 16 rates, 4 digits each; 118-341 the 16 per-rate totals;
// 342-355 exempt (I); 356-369 non-incidence (N); 370-383 substitution (F); 385-510 the 9
// non-fiscal totals; 512-525 surcharges; 527-540 withdrawals; 542-555 supplies; 557-562 GNF;
// 564-567 CRO; 569-572 CRZ; 574-577 CDC; 579-584 COO; 586-591 CCF; 596-601 movement date
// ddmmyy; 603-608 date and 610-615 time of the reduction; 617-622 GRG. Commas in between.
// Zeros and "000000" dates before the first reduction.
//
// Day's partial totals, 445 characters: 1-224 the 16 per-rate totals; 226-239 exempt;
// 241-254 non-incidence; 256-269 substitution; 271-396 the 9 non-fiscal totals;
// 398-411 withdrawals; 413-426 supplies; 428-445 grand total. Commas in between.
#include "standins/simecf/EstadoEcf.h"

#include <QtCore/QString>

namespace simecf {

QString DadosUltimaReducao(const Estado& e);
QString TotalizadoresParciais(const Estado& e);
QString Aliquotas(const Estado& e);     // "1800,1200,...", 16 slots, 79 characters
QString IndicesIss(const Estado& e);    // "03,04"
QString DataCurta(const QDate& d);      // ddmmyy, "000000" when null
QString HoraCurta(const QTime& t);      // hhmmss
QString Digitos(qint64 n, int largura); // zero-filled, cut to the width

} // namespace simecf
