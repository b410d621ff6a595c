/*
 * Holds the freight letters that pay for a sale and adds up their amounts. The list takes over
 * each letter passed to Adiciona, and both totals are worked out from the letters at each call, so
 * there is no stored sum to keep in step.
 */
#pragma once
// Freight letters used as payment (fuel station).
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

class TCartaFrete {
    PROPRIEDADE(QString, CodEmpresa)
    PROPRIEDADE(QString, NumDocto)
    PROPRIEDADE(QString, CodCliente)
    PROPRIEDADE(QString, Transportadora) // 60 characters
    PROPRIEDADE(QString, Data)
    PROPRIEDADE(QString, Pdv)
    PROPRIEDADE(QString, Cupom)
    PROPRIEDADE(double, Valor)
    PROPRIEDADE(double, ValorUtilizado)
    PROPRIEDADE(QString, NomeFuncionario)

public:
    // The write-off key of the coupon that used the letter.
    QString ChaveBaixa() const { return QStringLiteral("56") + GetPdv() + GetCupom(); }
};

class TColCartasFrete : public TListaPropria<TCartaFrete> {
public:
    // The caller gives the letter up by moving it in.
    int Adiciona(std::unique_ptr<TCartaFrete> carta) { return Add(std::move(carta)); }
    double TotalValor() const
    {
        return Soma([](const TCartaFrete& c) { return c.GetValor(); });
    }
    double TotalUtilizado() const
    {
        return Soma([](const TCartaFrete& c) { return c.GetValorUtilizado(); });
    }
};
