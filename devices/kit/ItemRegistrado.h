#pragma once
// After an item's reply was lost: did the printer register the item anyway? The grand total
// grows with every registered item and the item step stored it after the previous item, so
// only a total read now above the stored one says yes. No stored total, a failed read or a
// text that is not a number say no: a filler (blanks, zeros) that a driver's query leaves
// after a failed call must never pass for a reading.
#include <QtCore/QString>
#include <optional>

struct LeituraGT {
    bool lida = false; // the driver's call succeeded
    QString texto;
};

bool ItemRegistrado(const std::optional<QString>& guardado, const LeituraGT& atual);
