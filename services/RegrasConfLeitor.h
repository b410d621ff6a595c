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

    // Inserts the bank's layout, or updates the one stored. False when a field is missing
    // (nothing is stored and nothing is said).
    bool Confirma(const QString& banco, const QString& agencia, const QString& numero, const QString& conta) const;

private:
    QString linha_;
    cmc7::TJanelaConta janela_;
};
