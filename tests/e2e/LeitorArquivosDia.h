#pragma once
// Readers of a shop's fiscal files for the whole-day test, typed from the public layouts
// (the "|"-separated period sales file, the register file of one printer and the
// Convênio 57/95 records), never from the writers: each answers the figures a tax auditor
// reconciles, in cents, and the cross-sums that must hold between its own records.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace dia {

// Cents of "1234,56" (the sales file) or of a run of digits with two implied decimals.
qint64 CentavosVirgula(const QString& texto);
qint64 CentavosDigitos(const QString& texto);

// Thousandths of a quantity "1,500".
qint64 Milesimos(const QString& texto);

// The lines of a file without CR LF nor its signature line, decoded from 1252.
QStringList Linhas(const QByteArray& arquivo);

// One product at one rate over the day, as the period sales file's summary (C495) gives it:
// what was sold, discounted, cancelled and surcharged, and the net value under its one kind
// of base.
// Quantities in thousandths, amounts in cents.
struct ResumoProduto {
    qint64 quantidade = 0, quantidadeCancelada = 0;
    qint64 bruto = 0, desconto = 0, cancelado = 0, acrescimo = 0;
    qint64 base = 0, icms = 0, isento = 0, naoTributado = 0, substituicao = 0;
    QString Texto() const;
};

// One printer's day in the period sales file: its Z (C405), the Z's totalisers (C420) with
// the products under each (C425), the coupons (C460, C470) and the summary by rate (C490).
struct DiaAtoCotepe {
    QString coo, crz, cro;           // C405
    qint64 bruta = 0, gt = 0;        // C405
    QMap<QString, qint64> c420;      // code -> value
    QMap<QString, qint64> c425;      // code -> sum of its products (under its own C420)
    QMap<QString, qint64> c460;      // COO -> the coupon's value (cancelled coupons too)
    QMap<QString, qint64> c470;      // COO -> sum of its items
    QMap<QString, QString> situacao; // COO -> C460's document situation
    QMap<QString, qint64> c490;      // rate ("17,00") -> operation value
};

// One product of the period's inventory (H010): quantity in thousandths, amounts in cents.
struct ItemInventario {
    qint64 quantidade = 0, valorUnitario = 0, valor = 0;
    QString Texto() const;
};

// The period sales file: the units it declares, one printer's days, by movement date
// ("ddMMyyyy"), the period's summary by product and its inventory.
struct AtoCotepe {
    QMap<QString, QString> unidades;    // 0190: unit -> description
    QString modelo, serie, ecf;         // C400
    QMap<QString, DiaAtoCotepe> dias;   // C405's date -> its day
    QMap<QString, ResumoProduto> c495;  // "product rate" ("000010 17,00") -> its summary
    QMap<QString, qint64> h005;         // inventory date ("ddMMyyyy") -> its value
    QMap<QString, ItemInventario> h010; // product -> its line (the same under every H005)
    QStringList achados;                // what could not be read
};
AtoCotepe LeAtoCotepe(const QByteArray& arquivo);

// The register file of one printer (R01 to R07).
struct Movimento {
    QString serie;                       // R01
    QString cnpjSh, ieSh, imSh;          // R01: the software house\'s registrations
    QString crz, coo;                    // R02
    qint64 bruta = 0;                    // R02
    QMap<QString, qint64> r03;           // totaliser -> value
    QMap<QString, qint64> r04;           // COO -> net total
    QMap<QString, QString> r04Cancelado; // COO -> S/N
    QMap<QString, qint64> r04Desconto, r04Acrescimo;
    QMap<QString, qint64> r05;                       // COO -> sum of its live items' totals
    QMap<QString, QString> r05Totalizador;           // "COO item" -> the item's totaliser
    QMap<QString, QString> r05Cancelado;             // "COO item" -> S/N
    QMap<QString, qint64> r05Todos;                  // COO -> sum of every item's total, cancelled too
    QMap<QString, qint64> r05Acrescimo, r05Desconto; // COO -> sum of items' shares
    QStringList r06;                                 // "denomination COO"
    QMap<QString, QString> r06Emissao;               // COO -> its date and time, "yyyyMMddhhmmss"
    QMap<QString, QString> r06Cdc;                   // COO -> its credit/debit voucher counter
    QMap<QString, QString> r06Denominacao;           // COO -> its kind
    QList<std::pair<QString, qint64>> r07;           // (COO, means name) -> value, one per line
    QStringList r07Coo;
};
Movimento LeMovimento(const QByteArray& arquivo);

// One printer's day in the Convênio 57/95 file: its 60M and the 60A and 60D under it.
struct Dia60 {
    QString serie, cooInicial, cooFinal, crz, cro; // 60M
    qint64 bruta = 0, gt = 0;                      // 60M
    QMap<QString, qint64> r60a;                    // situation -> value
    QMap<QString, qint64> r60d;                    // product -> value
};

// The Convênio 57/95 file's 60 records by day ("yyyyMMdd") and its record counts.
struct Convenio {
    QMap<QString, Dia60> dias;
    QMap<QString, int> contagem;   // record type -> lines
    QMap<QString, int> contagem90; // record type -> what record 90 says
};
Convenio LeConvenio(const QByteArray& arquivo);

} // namespace dia
