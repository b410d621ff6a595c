/*
 * Copies the credit bureau's connection settings into a separate record, so later changes to the
 * settings do not alter it.
 */
#include "core/registros/classParametrosCDL.h"

#include "core/config/classParamEcf.h"

TParametrosCDL TParametrosCDL::DosParametros(const TParamsEcf& params)
{
    const TParamTabelaEcf& p = params.ParamEcf;
    TParametrosCDL cdl;
    cdl.Porta = p.PortaCDL;
    cdl.IP = p.IPCDL;
    cdl.Operador = p.OperCDL;
    cdl.Senha = p.SenhaCDL;
    cdl.Acesso = p.AcessoCDL;
    cdl.TimeOut = p.TimeOutCDL;
    return cdl;
}
