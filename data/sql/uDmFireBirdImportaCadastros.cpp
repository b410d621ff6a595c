/*
 * Hands a register file to the importer under the till's company code, choosing the connection the
 * import runs on.
 */
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "data/integracao/ImportaCadastros.h"

void TDmFireBird::ImportaCadastrosArquivo(const QString& arquivo)
{
    TConexaoSql& trabalho = ConexaoTrabalho();
    std::unique_ptr<TConexaoSql> propria;
    // A working connection already in a transaction is left alone; the import gets its own, opened
    // with the same parameters and released on return.
    if (trabalho.EmTransacao())
        propria = TConexaoSql::Conecta(ParametrosDe(trabalho));
    TImportaCadastros::ImportaArquivo(ControlePDV()->GetCodEmpresa(), propria ? *propria : trabalho, {}, arquivo);
}
