#pragma once
// The functions menu's Farmácia Popular reversal (its "Estorno" button and F9): the coupon
// asked, the outside program's reversal, then the programme's record of that coupon marked
// cancelled. The success message follows the commit, so it never reports a reversal the
// database did not keep.
#include <QtCore/QString>

void EstornoFarmaciaPopular();

// The success message, with what the reversal leaves to do.
QString TextoEstornoRealizado(const QString& cupom);
