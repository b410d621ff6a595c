#pragma once
// The arithmetic of financing part of a sale through a finance company's plan: the total
// financed with the plan's fees, the instalment from the chosen coefficient column, how
// many instalments follow the entry, and how far the operator may adjust the instalment.
#include <QtCore/QString>
#include <QtCore/QtGlobal>

class TPlano;

namespace CalculoFinanciamento {

// The columns the dialog offers: from 15 days before to 60 days after, every 5 days.
constexpr int Colunas = 16;
// The days to the first due date of column k (from 0).
inline int DiasDaColuna(int k)
{
    return -15 + 5 * k;
}

struct Calculo {
    double totalFinanciar = 0; // amount + TAC + insurance + promotional TAC
    double mensalidade = 0;    // not rounded: the adjustment check cuts it
    int entrada = 0;           // 1 when the first instalment is an entry
    int numParcelas = 0;       // instalments after the entry
};

// coluna: 0 to Colunas - 1, or -1 when none is chosen (the instalment is then 0).
Calculo Calcula(const TPlano& plano, double valorFinanciar, int coluna);

double TotalParcelas(int entrada, int numParcelas, double mensalidade);

// The refusal text when the typed instalment is further from the computed one (cut to
// cents) than the company's limit; empty when it is within.
QString VerificaAjuste(double digitada, double calculada, double limite);

} // namespace CalculoFinanciamento
