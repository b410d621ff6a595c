#pragma once
// One receivable document of a finalised coupon with its movements: the entry "01", and
// the settlement "04" when it is settled on the spot. The row's values by kind of
// document (sale receivable, agreement, card, finance) are filled by the writer.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QTime>

class TDmFireBird;

namespace sql {

struct Finalizacao;

struct DocumentoReceber {
    QString empresa; // EmpresaReceber, or the till's company
    QString tipoDocto;
    QString codDocto;
    QString codCliente;
    QDate vencimento;
    double valor = 0;
    bool liquidado = false;
    double valorPago = 0;
    double valorDesc = 0;    // the fee of an agreement or card
    double valorLiquido = 0; // what the settlement moves
    QString contaDocumento;
    QString contaEntrada;
    QString contaLiquidacao;
    QString observacao;
    double taxaRetencao = 0;
    QString codVinculo;
    QString codFormaVinculo;
    QString codPlanoVinculo;
    QString tipoVinculo;
    QDate vencimentoEntrada; // the entry movement's due date when it differs
    double valorEntrada = 0;
};

// The document's company and its code: "base-letter", prefixed by the till's company and
// "/" when the receivables belong to another company.
QString EmpresaReceber();
QString CodigoDocumento(const QString& base, int parcela);
// The movement stamp: "ddmmyy" of the movement date and the time without ":", now's when
// `hora` is invalid.
QString CarimboMovimento(const QDate& movimento, const QTime& hora = {});
// Settled on the spot: due on or before the movement date, and LiquidarDocAVistaRec not "N".
bool LiquidaNaHora(const QDate& vencimento, const QDate& movimento);

void InsereDocuRec(TDmFireBird& dm, const Finalizacao& f, const DocumentoReceber& d);
void InsereMovirec(TDmFireBird& dm, const Finalizacao& f, const DocumentoReceber& d, bool liquidacao);

} // namespace sql
