// Due dates of the fixed-day terms.
#include "core/registros/Vencimentos.h"

#include <gtest/gtest.h>

namespace {

// Chooses which of the three vencimento functions a row exercises; they take the same arguments,
// so one table serves them all.
enum class Termo { Mensal, Quinzenal, Semanal };

struct Caso {
    const char* nome;
    Termo termo;
    int dia; // due day, or weekday 1 Sunday to 7 Saturday
    int carencia;
    // Grace days are counted from this date, and the due date is sought from the day reached.
    QDate base;
    QDate esperado;
};

// Runs the function that the row's term stands for.
QDate Calcula(const Caso& c)
{
    switch (c.termo) {
    case Termo::Mensal:
        return vencimento::Mensal(c.dia, c.carencia, c.base);
    case Termo::Quinzenal:
        return vencimento::Quinzenal(c.dia, c.carencia, c.base);
    case Termo::Semanal:
        return vencimento::Semanal(c.dia, c.carencia, c.base);
    }
    // Reached for a value outside the enumeration; the null date cannot equal an expected one, so
    // the row would fail.
    return {};
}

// Fortnightly terms add a second due day 15 days after the first: with day 10, 20 May gives the
// 25th and 26 May goes to 10 June. Weekly terms take the first matching weekday: Wednesday 13
// March + 3 days is Saturday, past that Friday, hence the 22nd.
TEST(Vencimentos, TabelaDeCasos)
{
    // A due date equal to the base stands. Day 30 from 31 January skips February, but a base
    // inside February lowers it to the 29th. Negative grace counts as zero; otherwise 12 May - 20
    // days would give 10 May, before the base.
    const Caso casos[] = {
        {"mensal antes do dia", Termo::Mensal, 10, 0, {2024, 5, 5}, {2024, 5, 10}},
        {"mensal depois do dia", Termo::Mensal, 10, 0, {2024, 5, 12}, {2024, 6, 10}},
        {"mensal no proprio dia", Termo::Mensal, 10, 0, {2024, 5, 10}, {2024, 5, 10}},
        {"mensal carencia empurra", Termo::Mensal, 10, 6, {2024, 5, 5}, {2024, 6, 10}},
        {"mensal pula fevereiro", Termo::Mensal, 30, 0, {2024, 1, 31}, {2024, 3, 30}},
        {"mensal dia 31 em abril", Termo::Mensal, 31, 0, {2024, 4, 5}, {2024, 4, 30}},
        {"mensal dia 30 em fevereiro bissexto", Termo::Mensal, 30, 0, {2024, 2, 10}, {2024, 2, 29}},
        {"mensal virada de ano", Termo::Mensal, 10, 0, {2024, 12, 20}, {2025, 1, 10}},
        {"mensal carencia negativa vale zero", Termo::Mensal, 10, -20, {2024, 5, 12}, {2024, 6, 10}},
        {"quinzenal antes do dia", Termo::Quinzenal, 10, 0, {2024, 5, 5}, {2024, 5, 10}},
        {"quinzenal segunda quinzena", Termo::Quinzenal, 10, 0, {2024, 5, 20}, {2024, 5, 25}},
        {"quinzenal limite da quinzena", Termo::Quinzenal, 10, 0, {2024, 5, 25}, {2024, 5, 25}},
        {"quinzenal mes seguinte", Termo::Quinzenal, 10, 0, {2024, 5, 26}, {2024, 6, 10}},
        {"quinzenal dia 31 em abril", Termo::Quinzenal, 31, 0, {2024, 4, 5}, {2024, 4, 30}},
        {"semanal quarta para sexta", Termo::Semanal, 6, 0, {2024, 3, 13}, {2024, 3, 15}},
        {"semanal na propria sexta", Termo::Semanal, 6, 0, {2024, 3, 15}, {2024, 3, 15}},
        {"semanal sabado para a outra sexta", Termo::Semanal, 6, 0, {2024, 3, 16}, {2024, 3, 22}},
        {"semanal carencia passa da sexta", Termo::Semanal, 6, 3, {2024, 3, 13}, {2024, 3, 22}},
        {"semanal domingo", Termo::Semanal, 1, 0, {2024, 3, 17}, {2024, 3, 17}},
        {"semanal carencia negativa vale zero", Termo::Semanal, 6, -5, {2024, 3, 16}, {2024, 3, 22}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Calcula(c), c.esperado) << c.nome;
}

} // namespace
