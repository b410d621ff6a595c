#pragma once
// Card (TEF) payments of a sale.
#include "core/registros/classConvenio.h"

#include <QtCore/QStringList>

class TCartao : public TConvenio {
public:
    PROPRIEDADE(int, TipoTef)
    PROPRIEDADE(QString, Rede)
    PROPRIEDADE(QString, Identificacao)
    PROPRIEDADE(QString, NsuDocumento)
    PROPRIEDADE(QString, Data)
    PROPRIEDADE(QString, Hora)
    PROPRIEDADE(QString, Finalizacao)
    PROPRIEDADE(double, VlrComAcrescimo)
    PROPRIEDADE(double, Acrescimo)
    PROPRIEDADE(int, NumeroTransacao) // what undoing the TEF transaction needs
    PROPRIEDADE(QStringList, LinhasComprovante)
    // The network approved it: a benefit card carries no TEF identification, so this, not
    // the identification, tells an approved card from one still being typed.
    PROPRIEDADE(bool, Aprovado)
    // From the card network's register.
    PROPRIEDADE(int, Bandeira)
    PROPRIEDADE(int, NumeroParcelas)
    PROPRIEDADE(double, Indice)
    PROPRIEDADE(bool, CartaoDebito)
};

class TColCartoes : public TListaPropria<TCartao> {
public:
    TCartao* GetCartao(int indice) const { return GetItem(indice); }
    double Total() const
    {
        return Soma([](const TCartao& c) { return c.GetVlrConvenio(); });
    }
    double TotalAcrescimo() const
    {
        return Soma([](const TCartao& c) { return c.GetAcrescimo(); });
    }
};
