/*
 * Works out the figures of a financing plan and checks a typed instalment against the computed
 * one. The functions keep no state between calls.
 */
#include "closing/pagamentos/CalculoFinanciamento.h"

#include "core/config/FuncoesNumeros.h"
#include "core/registros/classFinanciamento.h"

#include <cstdlib>

namespace CalculoFinanciamento {

Calculo Calcula(const TPlano& plano, double valorFinanciar, int coluna)
{
    Calculo c;
    c.totalFinanciar = valorFinanciar + plano.GetTac() + plano.GetSeguroFinanciamento() + plano.GetTacLoja();
    // A column outside 0 to 15 gives coefficient 0 instead of reading past the table.
    const double coeficiente = coluna >= 0 && coluna < Colunas ? plano.GetCoeficientesPorDia()[coluna] : 0.0;
    c.mensalidade = c.totalFinanciar * coeficiente;
    const bool comEntrada = plano.GetEntrada() == QLatin1String("S");
    c.entrada = comEntrada ? 1 : 0;
    // A plan of 10 with entry gives 1 + 9, without it 0 + 10; TotalParcelas counts 10 either way.
    c.numParcelas = comEntrada ? plano.GetNumParcelas() - 1 : plano.GetNumParcelas();
    return c;
}

double TotalParcelas(int entrada, int numParcelas, double mensalidade)
{
    return (entrada + numParcelas) * mensalidade;
}

QString VerificaAjuste(double digitada, double calculada, double limite)
{
    // Compares whole cents in both directions: 100.129 is cut to 100.12, so a typed 100.50 is 38
    // cents away and passes a limit of 0.50.
    const qint64 diferenca = std::llabs(EmCentavos(digitada) - EmCentavos(TruncaDecimais(2, calculada)));
    if (diferenca <= EmCentavos(limite))
        return {};
    return QStringLiteral("O valor informado ultrapassa o limite de ajuste da parcela\rque é de R$")
           + FormataMascaraBr(QStringLiteral("###,##0.00"), limite);
}

} // namespace CalculoFinanciamento
