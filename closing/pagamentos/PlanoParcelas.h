#pragma once
// The plan of hand-typed instalments of a receivable: the instalment value from a rate, a
// number and an entry, the due dates month by month from the movement date, and the
// checks the operator's rows must pass. Amounts are in cents; no widget is involved, so
// the dialog only copies rows in and out.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>
#include <vector>

namespace PlanoParcelas {

constexpr int MaxLinhas = 24;

struct Parametros {
    qint64 total = 0;        // the amount to split
    double taxa = 0;         // percent per monthly period
    int numero = 0;          // instalments after the entry
    qint64 entrada = 0;      // down payment
    bool jurosMedio = false; // ParamEcf.CalculaJurosMedio "S"
    QDate movimento;         // the printer's movement date
};

// Which field a refused plan sends the operator back to, with its text.
enum class Campo { Nenhum, Numero, Entrada };
struct Recusa {
    Campo campo = Campo::Nenhum;
    QString texto;
};

// The number and entry checks, in their order; nothing when the plan may be computed.
std::optional<Recusa> Verifica(const Parametros& p);

// Average interest without an entry asks whether the first instalment is paid at once.
bool PerguntaPrimeiraAVista(const Parametros& p);

struct Linha {
    QDate vencimento;
    qint64 valor = 0;
};

struct Plano {
    int numero = 0;     // after "Primeira Parcela a Vista?" one less
    qint64 entrada = 0; // after that question the first instalment
    qint64 parcela = 0;
    qint64 juros = 0;
    bool valoresFixos = false; // a rate above 0: the values cannot be typed
    std::vector<Linha> linhas; // the used rows, the entry first
};

// A plan that passed Verifica with a number above 0; primeiraAVista is the answer to the
// question (ignored when it is not asked).
Plano Calcula(const Parametros& p, bool primeiraAVista);

// The payment of an annuity paid at the end of each period with no value left at the end.
double PagamentoPeriodico(double taxa, int periodos, double valorPresente);

// The movement date plus that many months, on the month's last day when it lacks the day.
QDate MesesDepois(const QDate& base, int meses);

// The due-date rules of row n (from 1): not before today and after the previous row's.
// The text of the first rule broken, or empty.
QString VerificaVencimento(int linha, const QDate& vencimento, const QDate& anterior, const QDate& hoje);

// OK's rule: the rows may add up to less than the amount, never to more than it plus the
// interest. The text when they do, or empty.
QString VerificaSoma(qint64 soma, qint64 total, qint64 juros);

} // namespace PlanoParcelas
