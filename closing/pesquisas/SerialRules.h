#pragma once
// The checks of the serial dialog, apart from its widgets: the serial against the stock,
// and the phone, contract and authorisation that a phone sale with an operator plan asks
// for, over the item being entered and the items already in the sale queue. Each check
// shows its own message and, when it fails, names the field the focus goes back to.
#include <QtCore/QString>

class TColProdutos;
class TParamsEcf;
class TProduto;

// The fields as the operator left them. The phone is the masked text with literals and
// a blank at every position not typed: "(  )    -    " when empty.
struct TCamposSerial {
    QString serial;
    QString telefone;
    QString contrato; // the authorisation number for a re-subscription
};

enum class CampoSerial { Nenhum, Serial, Telefone, Contrato };

// How the dialog's fields start for the item.
struct TPreparacaoSerial {
    int tamanhoContrato = 8;
    QString rotuloContrato;
    bool telefoneEContrato = true; // enabled
    bool serial = true;            // enabled
    QString telefone;              // copied from the phone sold before a chip
    QString contrato;
};

class SerialRules {
public:
    static const QString kTelefoneVazio;

    SerialRules(const TProduto& item, const TColProdutos& fila, const TParamsEcf& params);

    TPreparacaoSerial PreparaCampos() const;

    // A data-package or ClaroPoc service: no serial of its own.
    bool EhServico() const;
    bool EhPortabilidade() const;
    // The serial in stock and, when the shop asks for it, among the oldest.
    bool ValidaSerial(const QString& serial);
    // The eleven rules of the operation, the first that applies deciding.
    bool ValidaOperacao(const TCamposSerial& campos);
    bool ValidaTelefone(const TCamposSerial& campos);
    bool ValidaAutorizacao(const TCamposSerial& campos);
    bool ValidaContrato(const TCamposSerial& campos);
    // True when another queued item carries the contract (one message per such item).
    bool ContratoRepetido(const TCamposSerial& campos);

    // The field of the last failure.
    CampoSerial Foco() const { return foco_; }

private:
    bool Falha(CampoSerial campo, const QString& mensagem = {});
    bool Repete(const QString& contrato, bool (SerialRules::*mesmoTipo)(const TProduto&) const);
    bool EhCelular(const TProduto& p) const;
    bool EhChip(const TProduto& p) const;

    const TProduto& item_;
    const TColProdutos& fila_;
    const TParamsEcf& params_;
    CampoSerial foco_ = CampoSerial::Nenhum;
};
