#pragma once
// A receivable with its payment terms and the instalments generated from them.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"
#include "core/registros/classCondPag.h"

class TParc {
    PROPRIEDADE(QString, DtVencimento) // "dd/mm/yyyy"
    PROPRIEDADE(double, Valor)
    // Of hand-typed instalments: the plan they came from, the same in every record, so the
    // plan can be shown again.
    PROPRIEDADE(double, TaxaJuros)
    PROPRIEDADE(double, Entrada)
    PROPRIEDADE(int, NumParcelas)
    PROPRIEDADE(double, TotalJuros)
};

class TColParcelas : public TListaPropria<TParc> {};

class TReceber {
public:
    TReceber();
    virtual ~TReceber();
    TReceber(const TReceber&) = delete;
    TReceber& operator=(const TReceber&) = delete;

    PROPRIEDADE(QString, CodCliente)
    PROPRIEDADE_PROPRIA(TCondPag, CondPag)
    PROPRIEDADE_PROPRIA(TColParcelas, Parcelas)
    PROPRIEDADE(bool, Digitado) // the operator typed the instalments
    PROPRIEDADE(double, Valor)

public:
    // Due date of instalment n ("dd/mm/yyyy") counted from the printer's movement date.
    // An invalid due day of the terms is lowered in the terms themselves and stays lowered.
    QString CalculaVencimento(int n, const QDate& dataMovimento);
    // Rebuilds the instalments of the amount; they always add up to it to the cent.
    virtual void GeraParcelas(const QDate& dataMovimento);
    // Empties the instalments, clears the terms' code and zeroes the amount.
    void Limpa();

protected:
    // Day d of the date's month, lowering d until the month has it.
    static QDate DiaNoMes(const QDate& base, int& dia);
    TColParcelas& ParcelasVazias();
    void AdicionaParcela(const QDate& vencimento, qint64 centavos);
};
