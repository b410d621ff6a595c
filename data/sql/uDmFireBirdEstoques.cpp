// The stock of a whole product list (the stock file): the plain balances of the company come
// from one grouped statement, so a catalogue of tens of thousands of products costs two
// statements, not one per product. Kits and items of another grade keep the per-item rule.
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

bool LeGradeUnica(const TProduto& item)
{
    return !item.GetCodProdBaixa().isEmpty() || item.GetGrade() == 2 || item.GetCodGrade() == kGradeUnica;
}

} // namespace

QList<double> TDmFireBird::ConsultaEstoques(const TColProdutos& produtos)
{
    QHash<QString, double> saldos;
    QSet<QString> kits;
    try {
        auto q =
            CriaQuery(QStringLiteral("select CodProd, sum(Estoque) as Estoque from CompProd "
                                     "where CodEmpresa = :PCodEmpresa and CodGrade = :PCodGrade group by CodProd"));
        q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaModulo());
        q->DefineTexto(QStringLiteral("PCodGrade"), kGradeUnica);
        for (q->Abre(); !q->Eof(); q->Proximo())
            saldos.insert(q->CampoPorNome(QStringLiteral("CodProd")).Texto(),
                          q->CampoPorNome(QStringLiteral("Estoque")).Double());
        auto k = CriaQuery(QStringLiteral("select distinct CodKit from KitPadrao"));
        for (k->Abre(); !k->Eof(); k->Proximo())
            kits.insert(k->CampoPorNome(QStringLiteral("CodKit")).Texto());
    } catch (const sql::ErroBanco& e) {
        throw ErroBancoDados(QStringLiteral("Não foi possível consultar o Estoque: ") + e.mensagem());
    }
    QList<double> estoques;
    estoques.reserve(produtos.NumeroItens());
    for (int i = 0; i < produtos.NumeroItens(); ++i) {
        TProduto& item = *produtos.GetItem(i);
        if (kits.contains(item.GetCodProd()) || !LeGradeUnica(item))
            estoques.append(ConsultaEstoque(item));
        else
            estoques.append(saldos.value(CodigoEstoque(item), 0.0));
    }
    return estoques;
}
