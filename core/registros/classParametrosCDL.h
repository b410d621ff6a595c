#pragma once
// The credit bureau's connection for a cheque consultation, taken from the settings at the
// moment a cheque is consulted. The password goes to the bureau only: never log or show it.
#include <QtCore/QString>

class TParamsEcf;

struct TParametrosCDL {
    int Porta = 0;
    QString IP;
    QString Operador;
    QString Senha;
    QString Acesso;
    int TimeOut = 0;

    // PortaCDL, IPCDL, OperCDL, SenhaCDL, AcessoCDL and TimeOutCDL.
    static TParametrosCDL DosParametros(const TParamsEcf& params);
};
