#pragma once
// The fields of the last Z reduction's 631-character reply of the Bematech-form libraries
// (positions 1-based, amounts with 2 implied decimals). A field the reply is too short for,
// or an amount that is not digits, raises ErroConversao naming it: a reduction recorded with
// a made-up 0 would be worse than none.
#include <QtCore/QSet>
#include <QtCore/QString>

class TBufferResposta;
class TColAliquota;

QString CampoReducaoZ(const TBufferResposta& resposta, int de, int ate);
double ValorReducaoZ(const TBufferResposta& resposta, int de, int ate);
// Adds the rate's total to the list when it is above 0.
void AdicionaAliquotaReducaoZ(TColAliquota& lista, const QString& codigo, double valor, int sequencia);
// The rate positions (1-16) of the ISS list: 2-digit numbers, one every 3 characters ("03,04").
QSet<int> IndicesAliquotasIss(const QString& lista);
