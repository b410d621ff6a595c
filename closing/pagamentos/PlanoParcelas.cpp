/*
 * Splits an amount into dated rows of cents. Verifica comes first, then PerguntaPrimeiraAVista
 * tells whether the operator must be asked, and the answer goes into Calcula. VerificaVencimento
 * and VerificaSoma check rows afterwards. The functions share no state, so the caller carries the
 * parameters and the plan from one to the next.
 */
#include "closing/pagamentos/PlanoParcelas.h"

#include "core/config/FuncoesNumeros.h"

#include <cmath>

namespace PlanoParcelas {

std::optional<Recusa> Verifica(const Parametros& p)
{
    if (p.numero <= 0 && p.taxa > 0)
        return Recusa{Campo::Numero, QStringLiteral("Favor informar a quantidade de parcelas")};
    // The entry takes a row of its own: 24 instalments fit without one, but only 23 with one.
    if (p.numero > MaxLinhas || (p.numero > MaxLinhas - 1 && p.entrada > 0))
        return Recusa{Campo::Numero, QStringLiteral("O número de parcelas não pode ser superior a 24 !")};
    if (p.entrada >= p.total)
        return Recusa{Campo::Entrada, QStringLiteral("Valor da entrada tem que ser inferior ao valor total")};
    return std::nullopt;
}

bool PerguntaPrimeiraAVista(const Parametros& p)
{
    return p.jurosMedio && p.entrada == 0 && p.numero > 0;
}

double PagamentoPeriodico(double taxa, int periodos, double valorPresente)
{
    if (periodos <= 0)
        return 0;
    // At rate 0 the formula below would divide 0 by 0, so the value is split evenly.
    if (taxa == 0)
        return valorPresente / periodos;
    // The rate is a fraction per period: 1000 at 0.1 over 2 periods gives 100 / (1 - 1/1.21),
    // about 576.19.
    return valorPresente * taxa / (1 - std::pow(1 + taxa, -periodos));
}

QDate MesesDepois(const QDate& base, int meses)
{
    // QDate already lowers a missing day to the month's last one.
    return base.addMonths(meses);
}

namespace {

// The average-interest instalment: the monthly rate applied over the mean term, in days,
// of the instalments.
double ParcelaJurosMedio(double valor, double taxa, int n, double dias)
{
    return valor * (1 + taxa / 30.0 * (dias / n) / 100.0) / n;
}

} // namespace

// Works in currency units as doubles and returns to cents for the plan. The average-interest
// branches divide by the number, so it must be above 0.
Plano Calcula(const Parametros& p, bool primeiraAVista)
{
    Plano plano;
    plano.numero = p.numero;
    plano.entrada = p.entrada;
    const int n = p.numero;
    const double total = p.total / 100.0;
    const double entrada = p.entrada / 100.0;
    double parcela = 0;
    if (!p.jurosMedio) {
        parcela = PagamentoPeriodico(p.taxa / 100.0, n, total - entrada);
    } else if (p.entrada > 0) {
        parcela = ParcelaJurosMedio(total - entrada, p.taxa, n, 30.0 + 15.0 * n * (n + 1));
    } else if (!primeiraAVista) {
        parcela = ParcelaJurosMedio(total, p.taxa, n, 30.0 + 15.0 * n * (n + 1));
    } else {
        // The first instalment is paid today, so its term adds no interest.
        parcela = ParcelaJurosMedio(total, p.taxa, n, 15.0 * n * (n - 1));
        // The first instalment becomes the entry, leaving one dated row fewer. For 300.00 at 3
        // percent in 3, the terms 0, 30 and 60 days average 30, each instalment is 103.00, and the
        // plan holds an entry of 10300 and 2 rows of 10300.
        plano.numero = n - 1;
        plano.entrada = EmCentavos(parcela);
    }
    plano.parcela = EmCentavos(parcela);
    // Taken from the rounded instalment, so with a rate the rows already match the amount plus
    // interest. At rate 0 it stays 0 and the rounding is left to the last row.
    plano.juros = p.taxa == 0 ? 0 : plano.numero * plano.parcela + plano.entrada - p.total;
    plano.valoresFixos = p.taxa > 0;

    if (plano.entrada > 0)
        plano.linhas.push_back({p.movimento, plano.entrada});
    // Each date counts from the movement date, not from the previous row, so January 31 gives the
    // end of February and then March 31 again.
    for (int k = 1; k <= plano.numero; ++k)
        plano.linhas.push_back({MesesDepois(p.movimento, k), plano.parcela});
    // The rounding difference goes to the last row, so the rows add up to the amount plus
    // the interest.
    qint64 soma = 0;
    for (const Linha& l : plano.linhas)
        soma += l.valor;
    // 10000 in 3 at rate 0 gives 3333 each, 9999 in all, so the last row becomes 3334.
    if (!plano.linhas.empty())
        plano.linhas.back().valor += p.total - soma + plano.juros;
    return plano;
}

QString VerificaVencimento(int linha, const QDate& vencimento, const QDate& anterior, const QDate& hoje)
{
    if (vencimento < hoje)
        return QStringLiteral("O Vencimento não pode ser Inferior a Data Atual.");
    if (linha > 1 && anterior.isValid() && anterior >= vencimento)
        return QStringLiteral(" O Vencimento da Parcela %1 tem que ser Superior \r aos Vencimentos anteriores!")
            .arg(linha, 2, 10, QLatin1Char('0'));
    return {};
}

QString VerificaSoma(qint64 soma, qint64 total, qint64 juros)
{
    if (soma > total + juros)
        return QStringLiteral("O Valor Total das parcelas não pode ultrapassar \ro Valor Restante a ser Pago.");
    return {};
}

} // namespace PlanoParcelas
