#pragma once
// The cheque capture's rules without its widgets: reading the reader's line against the
// bank's layout, each field's exit check in the order "Ok" runs them, and the cheque the
// capture answers. A refusal comes back (text, kind, field) for the dialog to show.
#include "closing/kit/ChequeValidator.h"
#include "services/LeituraCmc7.h"

#include <memory>

class TCheque;

// The capture's fields: those of a typed cheque plus the reader's line, the account's
// opening date and what remains to pay.
struct DadosCaptura : DadosCheque {
    QString codBarra;
    QString dtConta;
    qint64 restante = 0; // cents
};

struct LeituraCaptura {
    cmc7::Situacao situacao = cmc7::Situacao::Incompleta;
    cmc7::TLeitura leitura;
    QString nomeBanco;
    bool temLeiaute = false; // the account was placed by the bank's layout
    // Without it, the question that offers to configure the bank: it has no layout, or the
    // one stored takes a character that is not a digit into the account.
    QString pergunta;
};

class TRegrasCapturaCheque {
public:
    static QString TextoConfigurar(const QString& banco);
    static QString TextoLeiauteNaoDigito(const QString& banco, const QString& conta);

    // The line as typed so far; the bank's name and layout come from the database.
    LeituraCaptura LeCodBarra(const QString& texto) const;

    // "N Dias" for a later deposit, "À Vista" for the same day or a date that does not
    // read; empty when the deposit comes first.
    static QString Prazo(const QString& emissao, const QString& entrada);
    // The printer's movement date, "dd/mm/yyyy": what a blank date becomes.
    static QString DataMovimento();

    ResultadoCheque CodBarra(const DadosCaptura& dados) const;
    // The amount, not above what remains unless the sale carries an imported order or quote.
    ResultadoCheque Valor(const DadosCaptura& dados) const;
    // The customer by code, or by the closing's customer search when none was typed; the
    // customer found fills the issuer's fields.
    ResultadoCheque Cliente(DadosCaptura& dados) const;
    ResultadoCheque Pessoa(const DadosCaptura& dados) const { return validador_.Pessoa(dados.pessoa); }
    ResultadoCheque Documento(DadosCaptura& dados) const { return validador_.Documento(dados); }

    static std::unique_ptr<TCheque> MontaCheque(const DadosCaptura& dados);

private:
    ChequeValidator validador_;
};
