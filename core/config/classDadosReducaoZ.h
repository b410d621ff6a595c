#pragma once
// Day totals of a Z reduction, as the printer reports them or as the last one was stored.
#include "core/config/classAliquota.h"

#include <QtCore/QDate>
#include <QtCore/QString>

class TDadosReducaoZ {
public:
    QString NumeroSerie;
    QDate DataMovimento;
    QString NumeroEcf;
    QString CRZ;
    QString CRO;
    double VendaBrutaDiaria = 0;
    double GrandeTotal = 0;
    double Cancelamentos = 0;
    double Descontos = 0;
    double Acrescimos = 0;          // 0 where the driver cannot read them
    double OperacoesNaoFiscais = 0; // the non-fiscal totals with withdrawals and supplies
    TColAliquota Aliquotas;         // per-rate totals
    QString COO;                    // of the reduction itself
    QDate DataReducao;
    QString HoraReducao;
};
