#pragma once
// The sale being closed, as the closing's dialogs read it from the closing record the
// printer driver holds.
#include <QtCore/QString>

class TEncerramento;

// The dialogs open only over a sale in closing, whose record the closing screen made.
TEncerramento& EncerramentoDaVenda();
// The customer the sale is made out to; empty when there is no record or it names none.
QString CodClienteVenda();
