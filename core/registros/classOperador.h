#pragma once
// The operator logged in at the till, with the rights the functions check.
// The password is held decoded only in memory: it is never written to a log, a message
// or a stream, and the login compares it through ConfereSenha, in constant time.
#include "core/config/Propriedade.h"

class TFuncoesVorpane;

class TOperador {
    PROPRIEDADE(QString, Codigo)
    PROPRIEDADE(QString, Nome)
    PROPRIEDADE(QString, NomeUsuario)
    PROPRIEDADE(bool, Sangria)
    PROPRIEDADE(bool, Suprimento)
    PROPRIEDADE(bool, CancelaItem)
    PROPRIEDADE(bool, CancelaVenda)
    PROPRIEDADE(bool, CancelaCupomAtual)
    PROPRIEDADE(bool, LeituraX)
    PROPRIEDADE(bool, ReducaoZ)
    PROPRIEDADE(bool, LeituraMF)
    PROPRIEDADE(bool, AbreGaveta)
    PROPRIEDADE(bool, BaixaReceber)
    PROPRIEDADE(int, NivelHistorico) // customer-history level
    PROPRIEDADE(QString, CodVendedor)

public:
    // The stored (scrambled) password of the register, in the format the back office shares.
    void SetSenha(const QString& armazenada, const TFuncoesVorpane& funcoes);
    QString GetSenha() const { return m_Senha.toUpper(); }
    // Whether the typed password is the operator's, case aside.
    bool ConfereSenha(const QString& digitada) const;

private:
    QString m_Senha;
};

// Equal texts, compared in a time that does not depend on where they differ.
bool ComparaTempoConstante(const QString& a, const QString& b);
