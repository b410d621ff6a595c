#pragma once
// The card brands this till can take: 9 always, then 1, 2, 3 and 4 for the dial-up and
// the discount TEF managers, HiperTEF and the Novartis card. Empty with the SiTef library
// (TIPOTEF 2), which takes every brand.
#include <QtCore/QStringList>

class TParamsEcf;

QStringList BandeirasAceitas(const TParamsEcf& params);
// " And Bandeira in (:PBand0, :PBand1, ...)" for the list, "" for an empty one; the
// parameters are named PBand0, PBand1, ... in list order.
QString CondicaoBandeiras(const QStringList& bandeiras);
