#pragma once
// The payment form chosen in the payment-form picker: which means it allows.
#include "core/config/Propriedade.h"

class TFormaPagto {
    PROPRIEDADE(QString, Descricao)
    PROPRIEDADE(bool, Dinheiro)
    PROPRIEDADE(bool, Cheque)
    PROPRIEDADE(bool, ChequeSomenteAVista)
    PROPRIEDADE(bool, Cartao)
    PROPRIEDADE(bool, CartaoSomenteDebito)
    PROPRIEDADE(bool, Receber)
    PROPRIEDADE(bool, Convenio)
    PROPRIEDADE(bool, Ticket)
    PROPRIEDADE(bool, Financeira)
    PROPRIEDADE(bool, CartaFrete) // no form of the list allows freight letters

public:
    int GetPrecoUtilizar() const { return m_PrecoUtilizar; }
    void SetPrecoUtilizar(int v) { m_PrecoUtilizar = v; }

private:
    int m_PrecoUtilizar = 1; // price table
};
