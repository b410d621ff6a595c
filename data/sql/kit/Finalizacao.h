#pragma once
// What every step of a coupon's finalisation reads besides its own statements: the
// coupon's keys, the codes its documents are filed under, the closing record and the
// settings. Built once per finalisation, after the printer closed nothing yet.
#include "data/sql/kit/ChavesCupom.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <vector>

class TEncerramento;
class TParamsEcf;
class TProduto;

namespace sql {

struct Finalizacao {
    ChavesCupom chaves;
    QString codPedido;     // the sale order (the day order under AgruparVendas "S")
    QString origem;        // "56" + short PDV + coupon: NumDocOrig of every side document
    QString cliente;       // the sale's customer
    QString clientePedido; // the order's customer: ClienteAv for the day order
    QString vendedor;      // the salesman's code
    QString usuario;       // the logged operator's user
    TEncerramento* enc = nullptr;
    TParamsEcf* params = nullptr;
};

// Raises ErroBancoDados when the printer holds no closing record.
Finalizacao DadosFinalizacao();

// Amounts are compared in cents: 0,004 is nothing.
bool AcimaDeZero(double valor);
// The adjustment split by its kind: a discount ("D") or a surcharge, the other 0.
double DescontoVenda(const TEncerramento& enc);
double AcrescimoVenda(const TEncerramento& enc);
// The billing amounts of one coupon by Encefat column, in the order the day order adds
// them (and its cancellation takes them back out).
struct ValorEncefat {
    const char* coluna;
    double valor;
};
std::vector<ValorEncefat> ValoresEncefat(const TEncerramento& enc);
// "dd/mm/yyyy" (or "dd/mm/yy") as a date; invalid when the text is not one.
QDate DataDeTexto(const QString& texto);
// The agreement code of the sale: the first agreement's, else the first card's; empty
// without either.
QString ConvenioVenda(const TEncerramento& enc);
bool TemConvenios(const TEncerramento& enc);
bool TemCartoes(const TEncerramento& enc);
// Unit price less the item's discount per unit.
double PrecoLiquidoItem(const TProduto& item);
// The text with the support line after it, as the financial writes report a failure.
QString ComSuporte(const QString& texto);

} // namespace sql
