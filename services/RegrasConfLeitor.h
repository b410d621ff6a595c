#pragma once
// The reader-layout dialog's rules without its widgets: the line read, the account window
// its four buttons move, and the layout "Confirma configuração" stores for the bank.
#include "services/LeituraCmc7.h"

// The bank's name as the database has it, or "Banco não cadastrado".
QString NomeBancoLido(const QString& banco);

class TRegrasConfLeitor {
public:
    static constexpr const char* kSemLinha = "Favor passar o cheque no leitor para iniciar a configuração";

    // A read line puts the window back at its default place.
    cmc7::TResultado Le(const QString& texto);
    void Limpa();
    bool TemLinha() const { return !linha_.isEmpty(); }
    // The account the window shows after the button; the caller has checked TemLinha.
    QString Ajusta(cmc7::Botao botao);

    // What "Confirma configuração" did: stored the bank's layout (inserted, or the one stored
    // updated), or found a field missing (nothing is stored and nothing is said), or refused
    // an account that is not digits only, with the reason to show: the cheques of that bank
    // would keep the line's mark in their account.
    struct TConfirmacao {
        bool gravado = false;
        QString recusa;
    };
    TConfirmacao Confirma(const QString& banco, const QString& agencia, const QString& numero,
                          const QString& conta) const;

    // Why an account with a character that is not a digit is not stored.
    static QString TextoContaNaoDigito(const QString& conta);

private:
    QString linha_;
    cmc7::TJanelaConta janela_;
};
