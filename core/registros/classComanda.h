/*
 * Carries the data of one bar tab, including a closing status with its own starting value.
 */
#pragma once
// An open tab of the bar module.
#include "core/config/Propriedade.h"

class TComanda {
    PROPRIEDADE(QString, CodEmpresa)
    PROPRIEDADE(QString, CodVenda)
    PROPRIEDADE(QString, Referencia)
    PROPRIEDADE(QDate, DataVenda)
    PROPRIEDADE(QString, HoraInicio)
    PROPRIEDADE(QString, HoraFim)
    PROPRIEDADE(QString, NumCupom)
    PROPRIEDADE(double, Total)

public:
    int GetSituacaoFechamento() const { return m_SituacaoFechamento; }
    void SetSituacaoFechamento(int v) { m_SituacaoFechamento = v; }

private:
    // A tab whose status was never set reads 99; 0 can only come from the setter.
    int m_SituacaoFechamento = 99;
};
