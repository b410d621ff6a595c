#pragma once
// A cheque rule's refusal on a dialog: its message, the refused field emptied when the
// refusal says so (the document edit losing its mask, which a partial document would not
// fit), and the operator put back in the field.
#include "closing/kit/ChequeValidator.h"

#include <functional>

class QLineEdit;
class QWidget;

// True when there is no refusal. `antesDoFoco` runs before the field takes the focus (a
// page of the dialog brought forward).
bool MostraRecusa(const ResultadoCheque& recusa, QWidget* campo, const QLineEdit* documento,
                  const std::function<void()>& antesDoFoco = {});
