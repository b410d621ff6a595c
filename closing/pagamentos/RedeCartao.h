#pragma once
// The card network typed in the card and cheque dialogs: the register's network, refused
// when unknown or when the sale's payment form takes only debit cards. Shows its own
// messages.
#include <QtCore/QString>
#include <memory>

class TCartao;
class TFormaPagto;

struct RedeConferida {
    std::unique_ptr<TCartao> cartao; // null when refused
    bool limpaCodigo = false;        // the payment form refused it: the code is emptied
};

RedeConferida ConfereRedeCartao(const QString& codigo, const TFormaPagto* forma);
