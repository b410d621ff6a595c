/*
 * Reaches the closing record through the printer driver at each call and keeps no copy.
 */
#include "closing/kit/VendaEmFechamento.h"

#include "core/config/Contexto.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classEncerramento.h"

TEncerramento& EncerramentoDaVenda()
{
    // The record must exist here; only CodClienteVenda accepts its absence.
    return *ImpressoraFiscal()->Encerramento();
}

QString CodClienteVenda()
{
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    return enc && enc->GetCliente() ? enc->GetCliente()->GetCodCliente() : QString();
}
