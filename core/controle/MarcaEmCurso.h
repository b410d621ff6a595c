#pragma once
// A printer operation that the database must follow, noted in VorpaneECF.Ini before the
// printer's command and cleared once both agree: the coupon and the printer's document
// counter, under keys named by the operation ("CANCELAMENTO" gives CANCELAMENTOCUPOM and
// CANCELAMENTOCOO). The next start reads what a stopped till left noted. An operation whose
// database part cannot be made again from the database alone notes its own figures too
// (...DADOS), and once the printer was heard doing its part that is noted as well
// (...IMPRESSORA), so the next start need not judge it by a counter other documents may
// have moved since.
#include <QtCore/QString>

struct TMarcaEmCurso {
    QString cupom; // the coupon's number, as the database keys it; empty when none is noted
    int coo = 0;   // the printer's document counter the operation is judged against
    QString dados; // what the database needs to record the operation; empty when nothing
    bool feitaNaImpressora = false;
};

// The figures first and the coupon last: a note that names a coupon is whole.
void GravaMarcaEmCurso(const QString& operacao, const TMarcaEmCurso& marca);
void MarcaFeitaNaImpressora(const QString& operacao);
void ApagaMarcaEmCurso(const QString& operacao);
TMarcaEmCurso LeMarcaEmCurso(const QString& operacao);
