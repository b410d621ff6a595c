/*
 * Keeps a product's chain of stock and average cost consistent across its movements in MvGeral.
 * EstoqueAposMovimento works out what one movement leaves behind; the replay hands that result to
 * the next movement as its EstoqAnt and PrecMedAnt, and the last result goes to Produto. The
 * methods share MvGeral's cursor and active tag, so the cursor's position is an input to
 * RecalculaEstoqueProduto and has to mark the place of the change before the call. RecalculaDesde
 * sets that position from a date, and EstornaMovimentoEstoque goes through it after altering a
 * movement.
 */
#include "data/exchange/LivroEstoque.h"

#include "core/config/FuncoesNumeros.h"
#include "data/exchange/TabelaAberta.h"
#include "data/exchange/uDmDBF.h"

#include <optional>

namespace {

const QString kMvGeral1 = QStringLiteral("MvGeral1");
const QString kMvGeral2 = QStringLiteral("MvGeral2");

// Types 0 and 8 are stepped over both in the search for the base and in the replay, so the running
// values pass them by unchanged.
bool ForaDoEstoque(const QString& tipo)
{
    return tipo.startsWith(u'0') || tipo.startsWith(u'8');
}

} // namespace

std::optional<TEstoqueCusto> EstoqueAposMovimento(const TMovimentoEstoque& m)
{
    // An empty type gives the null QChar, which matches no case below, so the result is nullopt.
    const QChar t = m.tipo.isEmpty() ? QChar() : m.tipo[0];
    if (t == u'1') {
        // A purchase weighs both costs by quantity: 10 in stock at 2.00 plus 10 bought at 4.00
        // give 20 at 60 / 20 = 3.00. Negative stock has to be caught first: -5 at 2.00 plus 10 at
        // 4.00 would average 30 / 5 = 6.00, above both costs, so the purchase cost is taken
        // instead.
        const double estoque = m.estoqAnt + m.quantidade;
        // A purchase that leaves no stock (nothing bought onto nothing) has no average to
        // weigh; the cost before it stands rather than a division by zero.
        if (m.estoqAnt < 0)
            return TEstoqueCusto{estoque, m.prCusto};
        if (estoque <= 0)
            return TEstoqueCusto{estoque, m.precMedAnt};
        return TEstoqueCusto{estoque, (m.estoqAnt * m.precMedAnt + m.prCusto * m.quantidade) / estoque};
    }
    if (t == u'2' || t == u'3')
        return TEstoqueCusto{m.estoqAnt + m.quantidade, m.precMedAnt};
    // Type 4 adds to the stock as 2 and 3 do, but its own PrCusto replaces the average outright.
    if (t == u'4')
        return TEstoqueCusto{m.estoqAnt + m.quantidade, m.prCusto};
    if (t == u'5' || t == u'6' || t == u'7')
        return TEstoqueCusto{m.estoqAnt - m.quantidade, m.precMedAnt};
    return std::nullopt;
}

TTabelaAberta& TLivroEstoque::MvGeral() const
{
    return dm_.TabelaObrigatoria(QStringLiteral("MvGeral"));
}

TMovimentoEstoque TLivroEstoque::Atual() const
{
    const dbf::CursorDbf& c = MvGeral().Cursor();
    // The braces fill TMovimentoEstoque by position, so this order must follow its declaration;
    // two swapped doubles would still compile.
    return {c.Valor(QStringLiteral("TIPOMOV")).toString(), c.Valor(QStringLiteral("ESTOQANT")).toDouble(),
            c.Valor(QStringLiteral("PRECMEDANT")).toDouble(), c.Valor(QStringLiteral("QUANTIDADE")).toDouble(),
            c.Valor(QStringLiteral("PRCUSTO")).toDouble()};
}

bool TLivroEstoque::DoProduto(const QString& codProd) const
{
    const dbf::CursorDbf& c = MvGeral().Cursor();
    return !c.Fim() && c.Valor(QStringLiteral("CODPROD")).toString() == codProd;
}

TEstoqueCusto TLivroEstoque::CalculaEstoqueData(const QString& codProd, const QDate& data, TEstoqueCusto inicio)
{
    TTabelaAberta& mv = MvGeral();
    mv.AtivaTag(kMvGeral2);
    dbf::CursorDbf& c = mv.Cursor();
    // The soft seek for the day after `data` followed by one step back lands on the last movement
    // up to and including `data`: for 10 March it seeks 11 March.
    c.Busca(c.ChaveDasColunas({{QStringLiteral("CODPROD"), codProd}, {QStringLiteral("DATAMOVIM"), data.addDays(1)}}),
            true);
    if (c.Fim())
        c.Ultimo();
    else
        c.Anterior();
    // Down to the table's first movement included: it is as much the product's as any.
    for (; DoProduto(codProd); c.Anterior()) {
        const TMovimentoEstoque m = Atual();
        // Tested before EstoqueAposMovimento, which returns nullopt for an R type and would let
        // the loop walk past it.
        if (m.tipo.startsWith(u'R'))
            return {m.estoqAnt, m.precMedAnt};
        if (const auto apos = EstoqueAposMovimento(m))
            return *apos;
    }
    return inicio;
}

void TLivroEstoque::RecalculaEstoqueProduto(const QString& codProd)
{
    TTabelaAberta& mv = MvGeral();
    dbf::CursorDbf& c = mv.Cursor();
    // The record number is taken before the tag changes, so that the same record can be found
    // again in MvGeral2's order.
    const std::optional<quint32> inicio = c.Fim() ? std::nullopt : std::optional<quint32>(c.registro().numero);
    mv.AtivaTag(kMvGeral2);
    // The base is the product's last stock movement before the start; without one the
    // replay starts from nothing at the product's first movement.
    if (inicio) {
        // The start may already be another product's record, when the removed movement was the
        // product's last; the step back still reaches this product's previous movement.
        c.VaiPara(*inicio);
        c.Anterior();
    } else {
        c.Ultimo();
    }
    while (DoProduto(codProd) && ForaDoEstoque(Atual().tipo))
        c.Anterior();
    TEstoqueCusto valores;
    if (DoProduto(codProd)) {
        const TMovimentoEstoque base = Atual();
        const auto apos = EstoqueAposMovimento(base);
        valores = apos ? *apos : TEstoqueCusto{base.estoqAnt - base.quantidade, base.precMedAnt};
        c.Proximo();
    } else {
        // For a product with no movements left the loop below does not run, and Produto receives
        // zero stock and zero cost.
        c.Busca(c.ChaveDasColunas({{QStringLiteral("CODPROD"), codProd}}));
    }
    for (; DoProduto(codProd); c.Proximo()) {
        TMovimentoEstoque m = Atual();
        if (ForaDoEstoque(m.tipo))
            continue;
        // The stored values before the movement are replaced by the running ones before the result
        // is computed, so an earlier error is not carried forward.
        m.estoqAnt = valores.estoque;
        m.precMedAnt = valores.media;
        const auto apos = EstoqueAposMovimento(m);
        if (!apos)
            continue; // a type the back office keeps for itself: left as it is
        dm_.AlteraSeMudou(mv, {{QStringLiteral("ESTOQANT"), m.estoqAnt}, {QStringLiteral("PRECMEDANT"), m.precMedAnt}});
        valores = *apos;
    }
    AtualizaProduto(codProd, valores);
}

void TLivroEstoque::AtualizaProduto(const QString& codProd, const TEstoqueCusto& valores)
{
    TTabelaAberta& produto = dm_.TabelaObrigatoria(QStringLiteral("Produto"));
    produto.AtivaTag(QStringLiteral("Produto1"));
    dbf::CursorDbf& c = produto.Cursor();
    if (!c.Busca(c.ChaveDasColunas({{QStringLiteral("CODPROD"), codProd}})))
        return;
    dm_.AlteraSeMudou(produto,
                      {{QStringLiteral("PRECOMEDIO"), valores.media}, {QStringLiteral("ESTOQUE"), valores.estoque}});
}

void TLivroEstoque::RecalculaDesde(const QString& codProd, const QDate& data)
{
    TTabelaAberta& mv = MvGeral();
    mv.AtivaTag(kMvGeral2);
    dbf::CursorDbf& c = mv.Cursor();
    c.Busca(c.ChaveDasColunas({{QStringLiteral("CODPROD"), codProd}, {QStringLiteral("DATAMOVIM"), data}}), true);
    RecalculaEstoqueProduto(codProd);
}

void TLivroEstoque::EstornaMovimentoEstoque(const QString& codProd, const QDate& data, double quantidade,
                                            const QString& documento, const QString& cliFor, const QString& tipo)
{
    TTabelaAberta& mv = MvGeral();
    mv.AtivaTag(kMvGeral1);
    dbf::CursorDbf& c = mv.Cursor();
    const QByteArray chave = c.ChaveDasColunas({{QStringLiteral("CODPROD"), codProd},
                                                {QStringLiteral("DATAMOVIM"), data},
                                                {QStringLiteral("TIPOMOV"), tipo},
                                                {QStringLiteral("CODCLIFOR"), cliFor},
                                                {QStringLiteral("DOCUMENTO"), documento}});
    if (!c.Busca(chave))
        return;
    const double restante = c.Valor(QStringLiteral("QUANTIDADE")).toDouble();
    // Compared in thousandths, so binary fractions cannot leave a tiny remainder: taking 2 from 5
    // leaves 3, taking 5 deletes the movement.
    if (EmInteiroEscalado(quantidade, 3) < EmInteiroEscalado(restante, 3))
        dm_.AlteraRegistro(mv, {{QStringLiteral("QUANTIDADE"), restante - quantidade}});
    else
        dm_.ExcluiRegistro(mv);
    // From the day's first movement: among movements of one day the two tags need not agree
    // on the order, so the one after the removed movement is no safe start.
    RecalculaDesde(codProd, data);
}
