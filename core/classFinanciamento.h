#pragma once
// Finance-company payments: the plans of a finance company and the amounts it pays.
#include "core/ListaPropria.h"
#include "core/Propriedade.h"

class TPlano {
    PROPRIEDADE(QString, CodForma)
    PROPRIEDADE(QString, CodPlano)
    PROPRIEDADE(QString, Descricao)
    PROPRIEDADE(int, NumParcelas)
    PROPRIEDADE(double, Coeficiente)
    PROPRIEDADE(double, SeguroFinanciamento)
    PROPRIEDADE(double, Tac)
    PROPRIEDADE(double, TacLoja)
    PROPRIEDADE(double, PercRetencao)
};

class TColPlanos : public TListaPropria<TPlano> {};

class TFinanciamento {
public:
    TFinanciamento();
    ~TFinanciamento();
    TFinanciamento(const TFinanciamento&) = delete;
    TFinanciamento& operator=(const TFinanciamento&) = delete;

    PROPRIEDADE(QString, CodEmpresa)
    PROPRIEDADE(QString, CodCliente)
    // The chosen plan is a copy of one of the company's plans, owned here.
    PROPRIEDADE_PROPRIA(TPlano, Plano)
    PROPRIEDADE_PROPRIA(TColPlanos, Planos)
    PROPRIEDADE(double, ValorFinanciado)
    PROPRIEDADE(double, ValorMensalidade)
    PROPRIEDADE(int, DiasPrimeiroVencimento)

public:
    // Financed amount less fee, store fee and insurance of the chosen plan.
    double GetValorLiquido() const;
    double GetValorRetencao() const;
    // What the finance company owes; without a coefficient, net less retention.
    double CalculaValorReceber() const;

private:
    const TPlano& PlanoEscolhido() const;
};

class TColFinanciamento : public TListaPropria<TFinanciamento> {
public:
    double TotalFinanciado() const { return Soma([](const TFinanciamento& f) { return f.GetValorFinanciado(); }); }
    double TotalLiquido() const { return Soma([](const TFinanciamento& f) { return f.GetValorLiquido(); }); }
};
