#pragma once
// The cheque dialog's rules without its widgets: each field's exit check, the document
// check with the issuer lookup, the issuer's restrictions and the checks of "O&k" in their
// order. A refusal comes back (text, kind, field) for the dialog to show and focus;
// warnings that let the cheque through, and the supervisor release, are asked here.
#include "core/config/Mensagem.h"

#include <QtCore/QString>
#include <optional>

class TFormaPagto;

enum class CampoCheque {
    Nenhum,
    DtEmissao,
    DtEntrada,
    CodCliente,
    Pessoa,
    CnpjCpf,
    CodBanco,
    NomeBanco,
    Agencia,
    Conta,
    Numero,
    Valor,
};

struct RecusaCheque {
    QString texto; // empty when the refusal was already told (a release refused)
    TipoMensagem tipo = mtAlerta;
    CampoCheque campo = CampoCheque::Nenhum;
    bool limpaCampo = false; // the refused field is emptied
};
using ResultadoCheque = std::optional<RecusaCheque>;

// The entry tab's fields; the document as typed (mask characters allowed).
struct DadosCheque {
    QString dtEmissao;
    QString dtEntrada;
    QString codCliente;
    QString nomeCliente;
    QString pessoa;
    QString cnpjCpf;
    QString fone;
    QString codBanco;
    QString nomeBanco;
    QString agencia;
    QString conta;
    QString numero;
    qint64 valor = 0; // cents
};

// Where the cheque lands: what remains to pay (negative is change) and, for an alteration,
// the altered cheque's value.
struct SituacaoCheque {
    qint64 restante = 0;
    bool alterando = false;
    qint64 valorAntigo = 0;
};

class ChequeValidator {
public:
    // The term: "N Dias." for a later deposit, "À Vista." for the same day; empty when a
    // date does not read or the deposit comes first (the dialog then keeps its text).
    static QString Prazo(const QString& emissao, const QString& entrada);
    static QString SoDigitos(const QString& documento);

    ResultadoCheque Pessoa(const QString& pessoa) const;
    // Fixes the kind by the digit count; an invalid document only warns unless
    // ParaCad.BloqCgcInvCli is "S". With no customer yet, the issuer found by the
    // document fills the customer fields.
    ResultadoCheque Documento(DadosCheque& dados) const;
    // Returned cheques, then overdue receivables of the issuer.
    ResultadoCheque Restricoes(const DadosCheque& dados) const;
    // The fields "O&k" requires, in the order it checks them.
    ResultadoCheque CodBanco(const DadosCheque& dados) const;
    ResultadoCheque Obrigatorios(const DadosCheque& dados) const;
    ResultadoCheque Valor(const DadosCheque& dados, const SituacaoCheque& situacao) const;
    // A payment form that allows only cash cheques refuses a post-dated one.
    ResultadoCheque FormaPagto(const DadosCheque& dados, const TFormaPagto* forma) const;

    // "O&k" up to the dates: restrictions, required fields, value, payment form.
    ResultadoCheque Confere(const DadosCheque& dados, const SituacaoCheque& situacao) const;

private:
    void PreencheEmitente(DadosCheque& dados, const QString& digitos) const;
};
