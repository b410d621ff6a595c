/*
 * Answers the count, days and percentages of a term's instalments. A fixed count above zero
 * overrides the day table in NumeroParcelas and Prazo, but not the percentages.
 */
#include "core/registros/classCondPag.h"

void TCondPag::SetDias(int n, int dias)
{
    if (Valida(n))
        m_Dias[static_cast<size_t>(n - 1)] = dias;
}

void TCondPag::SetPercent(int n, double percentual)
{
    if (Valida(n))
        m_Percent[static_cast<size_t>(n - 1)] = percentual;
}

int TCondPag::NumeroParcelas() const
{
    if (GetNumParcelas() > 0)
        return GetNumParcelas();
    // Scans from the end, so a gap still counts: days 30, 0, 60 give 3.
    for (int n = MaxParcelas; n >= 1; --n)
        if (m_Dias[static_cast<size_t>(n - 1)] > 0)
            return n;
    return 0;
}

double TCondPag::TotalPercentual() const
{
    double total = 0;
    for (const double p : m_Percent)
        total += p;
    return total;
}

double TCondPag::Percentual(int n) const
{
    return Valida(n) ? m_Percent[static_cast<size_t>(n - 1)] : 0.0;
}

int TCondPag::Prazo(int n) const
{
    // n is not checked here: 3 gives 90 days.
    if (GetNumParcelas() > 0)
        return n * 30;
    return Valida(n) ? m_Dias[static_cast<size_t>(n - 1)] : 0;
}
