#pragma once
// Finance-company payments: the plans of a finance company and the amounts it pays.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

#include <array>

class TPlano {
public:
    // One coefficient per offset of the first due date in days: -15, -10, ... +120.
    static constexpr int kCoeficientes = 28;
    using Coeficientes = std::array<double, kCoeficientes>;

    PROPRIEDADE(QString, CodForma)
    PROPRIEDADE(QString, CodPlano)
    PROPRIEDADE(QString, Descricao)
    PROPRIEDADE(int, NumParcelas)
    PROPRIEDADE(double, Coeficiente)
    PROPRIEDADE(Coeficientes, CoeficientesPorDia)
    PROPRIEDADE(double, SeguroFinanciamento)
    PROPRIEDADE(double, TaxaCobrada)
    PROPRIEDADE(QString, Ativo)
    PROPRIEDADE(QString, Entrada)
    PROPRIEDADE(double, TaxaMensal)
    PROPRIEDADE(double, Tac)
    PROPRIEDADE(double, TacLoja)
    PROPRIEDADE(double, PercRetencao)
    PROPRIEDADE(double, RetencaoValor)
    PROPRIEDADE(double, IndiceInversao)
};

class TColPlanos : public TListaPropria<TPlano> {};

class TFinanciamento {
public:
    TFinanciamento();
    ~TFinanciamento();
    TFinanciamento(const TFinanciamento&) = delete;
    TFinanciamento& operator=(const TFinanciamento&) = delete;

    PROPRIEDADE(QString, CodEmpresa) // the finance company's code
    PROPRIEDADE(QString, Descricao)
    PROPRIEDADE(QString, Endereco)
    PROPRIEDADE(QString, Telefone)
    PROPRIEDADE(QString, VendeSemEntrada)
    PROPRIEDADE(QString, Contato)
    PROPRIEDADE(QString, GeraCxa)
    PROPRIEDADE(QString, GeraRec)
    PROPRIEDADE(QString, CodEmpresaCxa)
    PROPRIEDADE(QString, CodEmpresaRec)
    PROPRIEDADE(QString, CodCliente)
    PROPRIEDADE(double, LimiteAjusteParcela)
    // Days from the sale to the due date of the company's receivable.
    PROPRIEDADE(int, DiasCompensacao)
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
    double TotalFinanciado() const
    {
        return Soma([](const TFinanciamento& f) { return f.GetValorFinanciado(); });
    }
    double TotalLiquido() const
    {
        return Soma([](const TFinanciamento& f) { return f.GetValorLiquido(); });
    }
};
