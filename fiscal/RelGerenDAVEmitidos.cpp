/*
 * Fetches the issued DAVs of a period, lays them out as text lines and hands those to the
 * point-of-sale control for printing as a management report. The layout is separate from the
 * search and the printing, so it can be built from a collection alone.
 */
#include "fiscal/RelGerenDAVEmitidos.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassDAVEmitidos.h"

namespace fiscal {

QStringList LinhasRelatorioDAV(const TColDAVEmitidos& davs)
{
    const QString igual(40, QLatin1Char('='));
    QStringList l{igual, QStringLiteral("             DAV EMITIDOS               "), igual};
    for (int i = 0; i < davs.Count(); ++i) {
        const TDAVEmitidos& d = *davs.GetItem(i);
        // Five lines for each DAV, the last a dashed rule; a code "123" is printed as 0000000123,
        // and a longer one is not cut.
        l << QStringLiteral("DAV: ") + d.GetCodigo().rightJustified(10, QLatin1Char('0')) + QStringLiteral(" - ")
                 + d.GetTitulo()
          << QStringLiteral("DATA DE EMISSAO: ") + d.GetData().toString(QStringLiteral("dd/MM/yyyy"))
          << QStringLiteral("VALOR TOTAL: ") + FormataMascaraBr(QStringLiteral("###,###,##0.00"), d.GetTotal())
                 + (d.GetCancelado() ? QStringLiteral(" CANCELADO") : QString())
          << QStringLiteral("CCF: ") + d.GetCCF() << QString(40, QLatin1Char('-'));
    }
    return l;
}

bool ImprimeRelatorioDAV(const QString& dataInicial, const QString& dataFinal)
{
    const std::unique_ptr<TColDAVEmitidos> davs = DmPdvFisc()->BuscaDavsEmitidos(dataInicial, dataFinal);
    if (!davs || davs->Count() == 0) {
        MostraMensagem(QStringLiteral("Não existem DAV's neste período."), mtInformacao);
        return false;
    }
    // The result is that of the printing, so False can also mean that the report failed after
    // documents were found.
    return ControlePDV()->ImprimeRelatorioGerencial(LinhasRelatorioDAV(*davs));
}

} // namespace fiscal
