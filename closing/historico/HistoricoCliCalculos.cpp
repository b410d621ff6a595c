/*
 * Does the arithmetic of the customer history: purchase summary and averages, delays, interest and
 * currency conversion. The functions read no database, clock or shared state; rows and dates come
 * in as arguments, so the same input gives the same result. Missing dates, quotes or rows lead to
 * neutral results, such as 0 or one month, instead of errors.
 */
#include "closing/historico/HistoricoCliCalculos.h"

#include <QtCore/QtMath>

namespace historico {

namespace {

const QString kMoedaLocal = QStringLiteral("01");

} // namespace

TResumoCompras ResumeCompras(const QList<TCompra>& compras)
{
    TResumoCompras r;
    if (compras.isEmpty())
        return r;
    r.vazio = false;
    // First and last go by position, so the list must arrive in date order.
    r.primeira = compras.first();
    r.ultima = compras.last();
    double maior = 0;
    for (const TCompra& c : compras) {
        // Strictly greater: of two equal purchases the earlier in the list stays, and totals of 0
        // or less never become the largest.
        if (c.total > maior) {
            maior = c.total;
            r.maior = c;
        }
        r.total += c.total;
    }
    r.quantidade = int(compras.size());
    r.media = r.total / r.quantidade;
    return r;
}

bool UsaMedia3Meses(const QString& histMedia3Meses, const QDate& cadastro, const QDate& hoje)
{
    // Exactly 90 days is not enough; it takes 91.
    return histMedia3Meses == QLatin1String("S") && cadastro.isValid() && cadastro.daysTo(hoje) > 90;
}

int MesesDesdeCadastro(const QDate& cadastro, const QDate& hoje)
{
    const qint64 dias = cadastro.isValid() ? cadastro.daysTo(hoje) : 0;
    const int meses = int(dias / 30);
    // Never 0, as MediaGeral divides by it: 20 days count as 1 month, 89 as 2.
    return meses <= 0 ? 1 : meses;
}

TMedia MediaGeral(double totalFaturado, const QDate& cadastro, const QDate& hoje)
{
    return {QStringLiteral("Média Mensal"), totalFaturado / MesesDesdeCadastro(cadastro, hoje)};
}

TMedia Media3Meses(double totalUltimos90Dias)
{
    return {QStringLiteral("Média (3 meses)"), totalUltimos90Dias / 3};
}

TResumoAtrasos ResumeAtrasos(const TLinhasSql& linhas)
{
    TResumoAtrasos r;
    for (int i = 0; i < linhas.NumLinhas(); ++i) {
        r.documentos += linhas.Valor(i, QStringLiteral("NumeroAtrasos")).toInt();
        r.totalDias += int(linhas.Valor(i, QStringLiteral("TotalAtraso")).toDouble());
        r.maior = qMax(r.maior, int(linhas.Valor(i, QStringLiteral("MaiorAtraso")).toDouble()));
    }
    r.media = r.documentos > 0 ? r.totalDias / r.documentos : 0;
    return r;
}

QString DocumentoMaiorAtraso(const QString& tipo, const QString& codigo)
{
    return (tipo + QLatin1Char('/') + codigo).left(18);
}

double FJuros(const QString& tipo, double valor, double taxa, int dias, int carencia)
{
    // The grace days are free even after they run out: 40 days late with 10 of grace pays for 30.
    if (carencia >= dias)
        return 0;
    const int corridos = dias - carencia;
    if (tipo.startsWith(QLatin1Char('C')))
        return valor * (qPow(qPow(1 + taxa / 100, 1.0 / 30), corridos) - 1);
    // Simple interest on a monthly rate: 1000 at 3% for 30 days gives 30.
    return corridos * valor * taxa / 30 / 100;
}

int DiasAtraso(const QDate& movimento, const QDate& vencimento, const QDate& ultimoPagamentoParcial)
{
    if (!movimento.isValid() || !vencimento.isValid() || movimento <= vencimento)
        return 0;
    // A partial payment restarts the count from its own date.
    if (ultimoPagamentoParcial.isValid())
        return int(ultimoPagamentoParcial.daysTo(movimento));
    return int(vencimento.daysTo(movimento));
}

namespace {

// The latest quote of the currency dated on or before the date; 0 when none.
double Cotacao(const TLinhasSql& cotacoes, const QString& moeda, const QDate& data)
{
    QDate melhor;
    double valor = 0;
    for (int i = 0; i < cotacoes.NumLinhas(); ++i) {
        if (cotacoes.Valor(i, QStringLiteral("CodMoeda")).toString().trimmed() != moeda)
            continue;
        const QDate dia = cotacoes.Valor(i, QStringLiteral("DataCotacao")).toDate();
        // Rows may come in any order; an invalid date sets no upper limit.
        if (!dia.isValid() || (data.isValid() && dia > data) || (melhor.isValid() && dia <= melhor))
            continue;
        melhor = dia;
        valor = cotacoes.Valor(i, QStringLiteral("ValorCotacao")).toDouble();
    }
    return valor;
}

} // namespace

double FConvMoeDbx(const QString& de, const QString& para, const TLinhasSql& cotacoes, const TLinhasSql& moedas,
                   const QDate& data, double valor)
{
    const QString origem = de.trimmed();
    const QString destino = para.trimmed();
    if (origem == destino)
        return valor;
    // One side must be the local currency; two foreign ones give 0.
    if (origem != kMoedaLocal && destino != kMoedaLocal)
        return 0;
    const QString estrangeira = origem == kMoedaLocal ? destino : origem;
    int linha = -1;
    for (int i = 0; i < moedas.NumLinhas() && linha < 0; ++i)
        if (moedas.Valor(i, QStringLiteral("CodMoeda")).toString().trimmed() == estrangeira)
            linha = i;
    const double cotacao = Cotacao(cotacoes, estrangeira, data);
    // Also keeps the division below away from 0.
    if (linha < 0 || cotacao == 0)
        return 0;
    const bool multiplica = moedas.Valor(linha, QStringLiteral("MultDiv")).toString() == QLatin1String("M");
    // The quote says what one unit of the currency is worth locally (or the reverse for
    // "D"); going back to the currency undoes it.
    const bool paraLocal = destino == kMoedaLocal;
    // With "M" and a quote of 5, 10 foreign become 50 local, and 50 local become 10.
    return multiplica == paraLocal ? valor * cotacao : valor / cotacao;
}

} // namespace historico
