#pragma once
// The fields of the last Z reduction's 631-character reply of the Bematech-form libraries
// (positions 1-based, amounts with 2 implied decimals). A field the reply is too short for,
// or an amount that is not digits, raises ErroConversao naming it: a reduction recorded with
// a made-up 0 would be worse than none.
#include <QtCore/QSet>
#include <QtCore/QString>

class TBufferResposta;
class TColAliquota;
class TDadosReducaoZ;
class TZuvImp;

QString CampoReducaoZ(const TBufferResposta& resposta, int de, int ate);
double ValorReducaoZ(const TBufferResposta& resposta, int de, int ate);
// Adds the rate's total to the list when it is above 0.
void AdicionaAliquotaReducaoZ(TColAliquota& lista, const QString& codigo, double valor, int sequencia);
// The rate positions (1-16) of the ISS list: 2-digit numbers, one every 3 characters ("03,04").
QSet<int> IndicesAliquotasIss(const QString& lista);

// The printer's identity and the last reduction's counters, date and hour, asked of the driver
// one by one. False when the printer has made no reduction yet (it has no date of movement).
bool LeIdentificacaoReducaoZ(TZuvImp& driver, TDadosReducaoZ& z);

// The number a Z total carries in the files is the printer's own place for it: a rate's
// position in the printer's table (1-16), whether or not the rates before it sold, so the
// files name each rate as the printer's Z does; the untaxed totals follow the 16 rates.
constexpr int kSequenciaSubstituicao = 17;
constexpr int kSequenciaNaoIncidencia = 18;
constexpr int kSequenciaIsencao = 19;
// The ISS untaxed totals of the printers that keep them apart, after the ICMS ones.
constexpr int kSequenciaSubstituicaoIss = 20;
constexpr int kSequenciaNaoIncidenciaIss = 21;
constexpr int kSequenciaIsencaoIss = 22;

// The reply's totals: grand total, cancellations, discounts, surcharges, the non-fiscal
// operations (the 9 totals at 385-510, the withdrawals at 527-540 and the supplies at
// 542-555; the surcharges sit between them, at 512-525), the 16 rates by position (ISS "S"
// at the positions of iss, ICMS "T" at the others), the F, N and I totals, and the COO.
void LeTotaisReducaoZ(const TBufferResposta& resposta, const QSet<int>& iss, TDadosReducaoZ& z);

// The rate positions the settings' table ([ALIQUOTAECF]) marks as ISS ("S"), for a printer
// whose Z names its rates without their kind: the settings name each rate by its position.
QSet<int> IndicesIssDosAjustes();
