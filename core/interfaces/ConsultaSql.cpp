/*
 * Reads select results by row number and column name, and holds the one process-wide factory for
 * statements, which DefineConsultaSql sets and NovaConsultaSql calls.
 */
#include "core/interfaces/ConsultaSql.h"

#include <utility>

int TLinhasSql::Coluna(const QString& campo) const
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TLinhasSql::Valor(int linha, const QString& campo) const
{
    const int coluna = Coluna(campo);
    if (linha < 0 || linha >= linhas.size() || coluna < 0 || coluna >= linhas[linha].size())
        return {};
    return linhas[linha][coluna];
}

namespace {

// A function-local static is built on first use, so a back end may register even during static
// initialisation.
CriaConsultaSql& Criacao()
{
    static CriaConsultaSql cria;
    return cria;
}

} // namespace

CriaConsultaSql DefineConsultaSql(CriaConsultaSql cria)
{
    return std::exchange(Criacao(), std::move(cria));
}

std::unique_ptr<IConsultaSql> NovaConsultaSql(TConexaoSql* conexao)
{
    if (!conexao || !Criacao())
        return nullptr;
    return Criacao()(*conexao);
}
