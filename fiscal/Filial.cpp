/*
 * Fetches the branch record through the global data module, treating an absent module like an
 * absent record, so a caller receives either a non-null pointer or an exception.
 */
#include "fiscal/Filial.h"

#include "core/config/Contexto.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEmpresa.h"
#include "fiscal/ArquivoFiscal.h"

namespace fiscal {

std::unique_ptr<TFilial> ExigeFilial()
{
    std::unique_ptr<TFilial> filial = DmPdvFisc() ? DmPdvFisc()->BuscaFilial() : nullptr;
    if (!filial)
        throw ErroArquivoFiscal("Filial não cadastrada. O arquivo não foi gerado.");
    return filial;
}

} // namespace fiscal
