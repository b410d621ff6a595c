#pragma once
// Due dates of the fixed-day payment terms, from the term's due day (or weekday), its
// grace days and a base date. Pure: no database, no clock.
#include <QtCore/QDate>

namespace vencimento {

// Day dia of the month; a month without that day gives its last day.
QDate DiaDoMes(int ano, int mes, int dia);
QDate Mensal(int dia, int diasCarencia, const QDate& base);
QDate Quinzenal(int dia, int diasCarencia, const QDate& base);
// diaSemana: 1 Sunday to 7 Saturday.
QDate Semanal(int diaSemana, int diasCarencia, const QDate& base);

} // namespace vencimento
