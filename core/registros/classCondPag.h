#pragma once
// Payment terms: days and percentages of up to 13 instalments, or a fixed count every 30 days.
#include "core/config/Propriedade.h"

#include <array>

class TCondPag {
public:
    static constexpr int MaxParcelas = 13;

    PROPRIEDADE(QString, Codigo)
    PROPRIEDADE(QString, Descricao)
    PROPRIEDADE(int, Carencia) // grace days
    PROPRIEDADE(double, Acrescimo)
    PROPRIEDADE(bool, LancaCheque)
    PROPRIEDADE(int, NumParcelas)
    PROPRIEDADE(int, VencerNoDia)

public:
    // Instalments n from 1 to 13 (PRAZO1..PRAZO13, PERCENT1..PERCENT13); others are ignored.
    void SetDias(int n, int dias);
    void SetPercent(int n, double percentual);

    int NumeroParcelas() const;
    double TotalPercentual() const;
    double Percentual(int n) const;
    int Prazo(int n) const;

private:
    static bool Valida(int n) { return n >= 1 && n <= MaxParcelas; }

    std::array<int, MaxParcelas> m_Dias{};
    std::array<double, MaxParcelas> m_Percent{};
};
