#pragma once
// PassaValoresEncerramento: the amounts of the closing screen copied into the printer's
// closing record, in currency units, with the final adjustment and the observation.
#include "closing/kit/ClosingModel.h"

#include <QtCore/QString>

class TEncerramento;
class TParamsEcf;

void PassaValoresEncerramento(const ClosingModel::Valores& valores, const QString& observacao, const TParamsEcf& params,
                              TEncerramento& enc);
