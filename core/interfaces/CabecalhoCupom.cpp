/*
 * Copies the coupon's figures from the fiscal printer, which must already exist, and the
 * operator's code from the sale controller into one struct.
 */
#include "core/interfaces/CabecalhoCupom.h"

#include "core/config/Contexto.h"
#include "core/config/IControleVenda.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classOperador.h"

TCabecalhoCupom CabecalhoDaImpressora()
{
    TZuvImp& impressora = *ImpressoraFiscal();
    TCabecalhoCupom c;
    impressora.RetornaCOO(c.cupom);
    c.movimento = impressora.DataMovimento();
    c.ccf = impressora.RetornaCCF();
    impressora.RetornaCRO(c.cro);
    c.hora = impressora.horaImpressora;
    const IControleVenda* controle = ControleVenda();
    // Without a controller or a logged operator the code stays empty.
    const TOperador* operador = controle ? controle->GetOperador() : nullptr;
    c.operador = operador ? operador->GetCodigo() : QString();
    return c;
}
