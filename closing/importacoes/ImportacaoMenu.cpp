/*
 * Checks the order import's configuration and tells the operator when it is incomplete.
 */
#include "closing/importacoes/ImportacaoMenu.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"

bool PedidoOriginalConfigurado()
{
    const auto& p = ParamsEcf()->ParamEcf;
    // Only a priority of exactly "S" together with an empty operation type refuses; either one
    // alone lets the import go on.
    if (p.PrioridadeEstoqueECF != QLatin1String("S") || !p.TipoOperPedOriginal.isEmpty())
        return true;
    MostraMensagem(QStringLiteral("Tipo de operação não configurado para pedido original.\rÉ necessário configurar o "
                                  "parâmetro \"Tipo de operação pedido original\",\r em parâmetros ECF do programa "
                                  "de configuração."),
                   mtAlerta);
    return false;
}
