#pragma once
// Calibrations of pending fuellings (the list's and the selection view's F6) and their
// receipt, a management report recorded like every other non-fiscal document.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "core/registros/classAbastecimento.h"

#include <vector>

namespace Afericao {

// "AFERICAO", the salesman and the shift, and a blank line.
QStringList Cabecalho();
QStringList LinhasBico(const QString& codBico, double litros);

// Marks each fuelling as a calibration, in order, stopping at the first failure (the
// database told the operator); the earlier ones stay calibrated. Each one calibrated adds
// its lines to the text and leaves the coupon's selection, since it can no longer be sold.
// True when all of them were calibrated.
bool Afere(const std::vector<TAbastecimento>& abastecimentos, QStringList& texto);

// "Deseja imprimir comprovante?" and, with Yes, the text as a management report.
void OfereceComprovante(const QStringList& texto);

} // namespace Afericao
