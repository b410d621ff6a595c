// The code, description, unit and stock of every active product come from one statement,
// each stock the company's balance of the product in every grade it is kept in (a product
// without grades keeps it in "0000" alone). Kits are few: their stock is ConsultaEstoque's
// own, through their components.
#include "data/sql/kit/ItensEstoque.h"

#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"
#include "data/firebird/Consulta.h"
#include "data/sql/kit/ModuloComum.h"

#include <QtCore/QSet>

namespace sql {

namespace {

enum Coluna { kCodProd, kDescricao, kUnidade, kEstoque };

QSet<QString> Kits(TConexaoSql& con)
{
    QSet<QString> kits;
    Consulta k(con, QStringLiteral("select distinct CodKit from KitPadrao"));
    for (k.Abre(); !k.Eof(); k.Proximo())
        kits.insert(k.CampoNaPosicao(0).Texto());
    return kits;
}

TItensEstoque LeCatalogo(TConexaoSql& con)
{
    Consulta q(con, QStringLiteral("select p.CodProd, p.Descricao, p.UnidadeSaida, "
                                   "(select sum(c.Estoque) from CompProd c where c.CodEmpresa = :PCodEmpresa "
                                   "and c.CodProd = p.CodProd) as Estoque "
                                   "from Produto p where (p.Ativo = 'S' or p.Ativo is null)"));
    q.DefineTexto(QStringLiteral("PCodEmpresa"), EmpresaModulo());
    TItensEstoque itens;
    for (q.Abre(); !q.Eof(); q.Proximo())
        itens.push_back({q.CampoNaPosicao(kCodProd).Texto(), q.CampoNaPosicao(kDescricao).Texto(),
                         q.CampoNaPosicao(kUnidade).Texto(), q.CampoNaPosicao(kEstoque).Double()});
    return itens;
}

} // namespace

std::optional<TItensEstoque> LeItensEstoque(TDmPdvFisc& dm)
{
    TConexaoSql* con = dm.RetornaConexaoLocal();
    if (!con)
        return std::nullopt;
    TItensEstoque itens;
    QSet<QString> kits;
    try {
        itens = LeCatalogo(*con);
        kits = Kits(*con);
    } catch (const ErroBanco& e) {
        throw ErroBancoDados(QStringLiteral("Não foi possível consultar o Estoque: ") + e.mensagem(),
                             e.CausaConhecida());
    }
    for (TItemEstoque& item : itens) {
        if (!kits.contains(item.codProd))
            continue;
        TProduto kit;
        kit.SetCodProd(item.codProd);
        item.estoque = dm.ConsultaEstoque(kit);
    }
    return itens;
}

} // namespace sql
