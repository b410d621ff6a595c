#include "core/registros/Vencimentos.h"

#include <algorithm>

namespace vencimento {

namespace {

// A negative grace would pull the due date before the base date.
int Carencia(int dias)
{
    return std::max(dias, 0);
}

QDate DiaDoMesBase(int dia, const QDate& base)
{
    return DiaDoMes(base.year(), base.month(), dia);
}

// Day dia of the month that holds the date 31 days after day dia of the base month.
QDate DiaDoMesSeguinte(int dia, const QDate& base)
{
    const QDate adiante = DiaDoMesBase(dia, base).addDays(31);
    return DiaDoMes(adiante.year(), adiante.month(), dia);
}

} // namespace

QDate DiaDoMes(int ano, int mes, int dia)
{
    const QDate primeiro(ano, mes, 1);
    return QDate(ano, mes, std::clamp(dia, 1, primeiro.daysInMonth()));
}

QDate Mensal(int dia, int diasCarencia, const QDate& base)
{
    const int t = Carencia(diasCarencia) + base.day();
    return dia >= t ? DiaDoMesBase(dia, base) : DiaDoMesSeguinte(dia, base);
}

QDate Quinzenal(int dia, int diasCarencia, const QDate& base)
{
    const int t = Carencia(diasCarencia) + base.day();
    if (dia >= t)
        return DiaDoMesBase(dia, base);
    if (t <= dia + 15)
        return DiaDoMesBase(dia, base).addDays(15);
    return DiaDoMesSeguinte(dia, base);
}

QDate Semanal(int diaSemana, int diasCarencia, const QDate& base)
{
    const int w = base.dayOfWeek() % 7 + 1; // Qt counts from Monday
    const int ate = diaSemana - w;
    return diaSemana < Carencia(diasCarencia) + w ? base.addDays(ate + 7) : base.addDays(ate);
}

} // namespace vencimento
