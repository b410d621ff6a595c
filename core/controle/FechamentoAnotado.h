#pragma once
// The figures of a coupon's closing, noted with the closing's note before the printer closes
// the coupon, so that a closing the database lost can still be recorded at the next start,
// from the coupon's items in the database and these figures: the amount of each means of
// payment and the change, the adjustment, the observation and media, the customer, the
// salesmen, the operation type and the operator. What a means of payment files besides its
// amount (the cheques, the receivable's instalments, the agreement, card, finance, credit and
// freight-letter rows) takes more than a note holds: those means are named to the operator.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class TEncerramento;
class TOperador;

// One line of text, fit for a value of the settings file.
QString AnotaFechamento(const TEncerramento& enc, const TOperador* operador);

// Who closed the sale and under which operation type: the next start may run with another
// operator logged in.
struct TAutoriaFechamento {
    QString operador;     // the operator's code
    QString usuario;      // the operator's user name
    QString tipoOperacao; // the operation type's code
};

// The noted figures set into `enc` (a fresh closing record); none when `dados` is no note of
// a closing.
std::optional<TAutoriaFechamento> AplicaFechamentoAnotado(const QString& dados, TEncerramento& enc);

// "Dinheiro 50,00; Troco 40,00": every means paid, then the change, as the operator reads them.
QString PagamentosDoFechamento(const TEncerramento& enc);
// The means paid whose own documents the figures do not rebuild.
QStringList MeiosSemDocumentos(const TEncerramento& enc);
