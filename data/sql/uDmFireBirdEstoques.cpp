// The stock of a whole product list (the stock file): the plain balances of the company come
// from one grouped statement, so a catalogue of tens of thousands of products costs two
// statements, not one per product. A product the list names by itself counts every grade it
// is kept in; kits and items of another grade keep the per-item rule.
#include "data/sql/uDmFireBird.h"

#include "core/registros/classProduto.h"
#include "data/sql/kit/ModuloComum.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace {

const QString kGradeUnica = QStringLiteral("0000");

// The code and grade ConsultaEstoque reads for an item that is not a kit.
QString CodigoEstoque(const TProduto& item)
{
    return item.GetCodProdBaixa().isEmpty() ? item.GetCodProd() : item.GetCodProdBaixa();
}

// The stock lives in grade "0000" alone: of the stock product, or of a product whose grades
// share one stock.
bool SoGradeUnica(const TProduto& item)
{
    return !item.GetCodProdBaixa().isEmpty() || item.GetGrade() == 2;
}

bool LeSaldoAgrupado(const TProduto& item)
{
    return SoGradeUnica(item) || item.GetCodGrade() == kGradeUnica;
}

} // namespace

QList<double> TDmFireBird::ConsultaEstoques(const TColProdutos& produtos)
{
    QHash<QString, double> saldosUnica;
    QHash<QString, double> saldosProduto; // every grade of the product
    QSet<QString> kits;
    try {
        auto q = CriaQuery(QStringLiteral("select CodProd, CodGrade, sum(Estoque) as Estoque from CompProd "
                                          "where CodEmpresa = :PCodEmpresa group by CodProd, CodGrade"));
        q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaModulo());
        for (q->Abre(); !q->Eof(); q->Proximo()) {
            const QString produto = q->CampoPorNome(QStringLiteral("CodProd")).Texto();
            const double estoque = q->CampoPorNome(QStringLiteral("Estoque")).Double();
            saldosProduto[produto] += estoque;
            if (q->CampoPorNome(QStringLiteral("CodGrade")).Texto() == kGradeUnica)
                saldosUnica.insert(produto, estoque);
        }
        auto k = CriaQuery(QStringLiteral("select distinct CodKit from KitPadrao"));
        for (k->Abre(); !k->Eof(); k->Proximo())
            kits.insert(k->CampoPorNome(QStringLiteral("CodKit")).Texto());
    } catch (const sql::ErroBanco& e) {
        throw ErroBancoDados(QStringLiteral("Não foi possível consultar o Estoque: ") + e.mensagem(),
                             e.CausaConhecida());
    }
    QList<double> estoques;
    estoques.reserve(produtos.NumeroItens());
    for (int i = 0; i < produtos.NumeroItens(); ++i) {
        TProduto& item = *produtos.GetItem(i);
        if (kits.contains(item.GetCodProd()) || !LeSaldoAgrupado(item))
            estoques.append(ConsultaEstoque(item));
        else
            estoques.append((SoGradeUnica(item) ? saldosUnica : saldosProduto).value(CodigoEstoque(item), 0.0));
    }
    return estoques;
}
