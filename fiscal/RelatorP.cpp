/*
 * Saves a print job's font size and zoom under its settings key, turning an exception from the
 * data module into False and a reason text.
 */
#include "fiscal/RelatorP.h"

#include "core/config/Contexto.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "fiscal/PrintFast.h"

#include <exception>

bool GravaRelatorP(const TPrintFast& job, QString& erro)
{
    try {
        DmPdvFisc()->GravaConfiguracaoRelatorio(job.Sistema, job.OpcaoMenu, job.ConfigLocal, job.TamFonteWin, job.Zoom);
        return true;
    } catch (const std::exception& e) {
        erro = TextoExcecao(e);
        return false;
    }
}
