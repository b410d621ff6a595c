// The management reports that came with an imported DAV.
#include "closing/encerramento/Vinculados.h"

#include "closing/encerramento/VinculadosInternos.h"
#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classEncerramento.h"

// Every text becomes one list; the last text's copies number says how many times it prints.
void ImprimeRelatoriosGerenciais()
{
    const TColecaoRelGerencial& relatorios = *EncerramentoVinculados().GetRelatoriosGerenciais();
    if (relatorios.Vazia())
        return;
    QStringList linhas;
    for (int i = 0; i < relatorios.Count(); ++i)
        linhas << relatorios.GetItem(i)->GetTexto();
    const int copias = relatorios.GetItem(relatorios.Count() - 1)->GetCopias();
    for (int via = 0; via < copias; ++via)
        ControlePDV()->ImprimeRelatorioGerencial(linhas);
}
