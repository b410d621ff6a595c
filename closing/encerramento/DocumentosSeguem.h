#pragma once
// Whether linked documents follow the coupon: decided before the printer closes it, since
// the printer is told so, and deciding whether they are printed afterwards.
#include <QtCore/QtGlobal>

class TEncerramento;
class TCartaoNovartis;
class TParamsEcf;

// False unless the receivable has instalments and its amount is above 0; then by
// CondImpCupomVinculado: 1 yes, 2 the operator is asked, anything else no.
bool PerguntaVinculadoReceber(const TEncerramento& enc, qint64 receberCentavos, const TParamsEcf& params);

// The first that holds, in this order: card payments, the receivable voucher, cheques with
// TEF consultation lines, linked coupons, the benefit card's receipt, credit from cheque change.
bool DocumentosVinculadosSeguem(const TEncerramento& enc, const TCartaoNovartis* beneficio, qint64 receberCentavos,
                                qint64 creditoTrocoCheque, const TParamsEcf& params);
