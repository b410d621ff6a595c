#pragma once
// The figures of the customer history, apart from any database: purchase summaries,
// monthly averages, delays, interest and currency conversion.
#include "core/interfaces/ConsultaSql.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

namespace historico {

struct TCompra {
    QDate data;
    QString codigo;
    double total = 0;
};

struct TResumoCompras {
    bool vazio = true; // nothing to show: the fields stay cleared
    TCompra primeira, ultima, maior;
    double total = 0;
    int quantidade = 0;
    double media = 0;
};

// In the order given (date, then code). The largest is the first of equal maxima; a
// purchase of 0 or less is never the largest.
TResumoCompras ResumeCompras(const QList<TCompra>& compras);

// The 3-month average applies only to a customer registered more than 90 days ago.
bool UsaMedia3Meses(const QString& histMedia3Meses, const QDate& cadastro, const QDate& hoje);
// Whole 30-day months since the registration, at least 1.
int MesesDesdeCadastro(const QDate& cadastro, const QDate& hoje);

struct TMedia {
    QString legenda; // "Média Mensal" or "Média (3 meses)"
    double valor = 0;
};
TMedia MediaGeral(double totalFaturado, const QDate& cadastro, const QDate& hoje);
TMedia Media3Meses(double totalUltimos90Dias);

// Over the rows of the delay statistics (NumeroAtrasos, TotalAtraso, MaiorAtraso).
struct TResumoAtrasos {
    int documentos = 0;
    int totalDias = 0;
    int maior = 0;
    int media = 0; // whole days; 0 without late documents
};
TResumoAtrasos ResumeAtrasos(const TLinhasSql& linhas);
// TIPODOCTO "/" CODDOCTO cut to 18 characters.
QString DocumentoMaiorAtraso(const QString& tipo, const QString& codigo);

// Interest only: nothing within the grace; "C" compound, anything else simple; the rate is
// monthly in percent.
double FJuros(const QString& tipo, double valor, double taxa, int dias, int carencia);

// Days late at the movement date: from the due date, or, for a partly paid document when
// the interest counts from the last partial payment, from that payment when there is one.
int DiasAtraso(const QDate& movimento, const QDate& vencimento, const QDate& ultimoPagamentoParcial);

// Converts between a currency and the local one ("01") with the latest quote dated on or
// before the date: "M" multiplies, anything else divides; no currency row, no quote, a
// zero quote or a pair without "01" gives 0; the same currency on both sides is the value.
double FConvMoeDbx(const QString& de, const QString& para, const TLinhasSql& cotacoes, const TLinhasSql& moedas,
                   const QDate& data, double valor);

} // namespace historico
