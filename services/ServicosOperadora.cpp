/*
 * Converts services to check-list lines and back by fixed position, so a code must be six
 * characters wide for its description to be found again.
 */
#include "services/ServicosOperadora.h"

#include "core/registros/classServicoTim.h"

QString LinhaServico(const TServicoTim& servico)
{
    return servico.GetCodigo() + QStringLiteral(" - ") + servico.GetDescricao();
}

std::unique_ptr<TServicoTim> ServicoDaLinha(const QString& linha)
{
    auto servico = std::make_unique<TServicoTim>();
    servico->SetCodigo(linha.left(6));
    // In "123456 - Recarga" the separator fills positions 6 to 8, so the description begins at 9.
    servico->SetDescricao(linha.mid(9));
    return servico;
}

bool ServicoEscolhido(const QString& linha, const TColServicosTim* escolhidos)
{
    if (!escolhidos)
        return false;
    const QString codigo = linha.left(6);
    for (const auto& servico : *escolhidos)
        if (servico->GetCodigo() == codigo)
            return true;
    return false;
}
