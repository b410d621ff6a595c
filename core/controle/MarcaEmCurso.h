#pragma once
// A printer operation that the database must follow, noted in VorpaneECF.Ini before the
// printer's command and cleared once both agree: the coupon and the printer's document
// counter, under keys named by the operation ("CANCELAMENTO" gives CANCELAMENTOCUPOM and
// CANCELAMENTOCOO). The next start reads what a stopped till left noted.
#include <QtCore/QString>

struct TMarcaEmCurso {
    QString cupom; // the coupon's number, as the database keys it; empty when none is noted
    int coo = 0;   // the printer's document counter the operation is judged against
};

void GravaMarcaEmCurso(const QString& operacao, const TMarcaEmCurso& marca);
void ApagaMarcaEmCurso(const QString& operacao);
TMarcaEmCurso LeMarcaEmCurso(const QString& operacao);
