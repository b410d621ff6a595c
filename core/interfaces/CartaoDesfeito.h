#pragma once
// What the operator is told when the till undoes a card transaction on its own: the document
// the card paid, what becomes of that document, and what to do now. The text joins the box
// that names the undone transaction's network, document and amount.
#include <QtCore/QString>

struct TDocumentoDoCartao {
    enum class Tipo {
        Desconhecido,  // the transaction names no document
        NaoImpresso,   // a document the printer never issued
        CupomAberto,   // the coupon still open on the printer, which is cancelled
        CupomImpresso, // a coupon the printer closed: it stays as printed
        Liquidacao,    // a receivable settlement: it is not recorded
    };
    Tipo tipo = Tipo::Desconhecido;
    QString cupom; // the COO the transaction was asked for
    // A settlement: "a liquidação do documento 12/1 do cliente 00000002 - MARIA", how many
    // documents it wrote off, and what else the customer paid in it ("Dinheiro 40,00").
    QString liquidacao;
    int documentos = 0;
    QString outrosMeios;
    // The coupon's closing filed the card network's receivable, which the undo leaves.
    bool financeiro = false;
};

// Empty for a transaction that names no document.
QString AvisoCartaoDesfeito(const TDocumentoDoCartao& documento);
