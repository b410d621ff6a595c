/*
 * Returns the printer driver's closing record, first creating one with the operation type of
 * CdOPerEcf if needed; a record already there is kept with its contents.
 */
#include "closing/importacoes/EncerramentoAtual.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"

TEncerramento& EncerramentoAtual()
{
    TZuvImp& impressora = *ImpressoraFiscal();
    if (!impressora.Encerramento())
        impressora.DefineEncerramento(
            std::make_unique<TEncerramento>(DmPdvFisc()->BuscaTipoOperacao(ParamsEcf()->ParamEcf.CdOPerEcf)));
    return *impressora.Encerramento();
}
