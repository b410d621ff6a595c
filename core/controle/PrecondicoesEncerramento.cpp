/*
 * Decides whether a sale may go to closing by running refusal rules over the sale queue, and
 * compares that queue with an imported quote. ConfereRegrasEncerramento chains the rules and stops
 * at the first refusal, while each rule gets its candidates through Ativos, which drops cancelled
 * items. Items are tied together by contract and phone, both read from the item's serial. The
 * quote functions work apart from those rules, turning quantities into whole thousandths before
 * comparing them. Nothing is kept between calls, and only MarcaEntregaOrcamento changes the queue.
 */
#include "core/controle/PrecondicoesEncerramento.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classDAV.h"
#include "core/registros/classProduto.h"

#include <algorithm>

namespace {

using Filtro = std::function<bool(const TProduto&, int numero)>;

// An item without a serial reads as an empty contract, so two such items count as having the same
// contract in the comparisons below.
QString Contrato(const TProduto& p)
{
    return p.GetSerial() ? p.GetSerial()->GetContrato() : QString();
}

QString Telefone(const TProduto& p)
{
    return p.GetSerial() ? p.GetSerial()->GetTelefone() : QString();
}

// Active items (not cancelled) that pass the filter; numero counts from 1 over the queue.
QList<const TProduto*> Ativos(const TColProdutos& fila, const Filtro& filtro = {})
{
    // The list holds pointers to the queue's own items, so it is good only while the queue is not
    // changed.
    QList<const TProduto*> itens;
    for (int i = 0; i < fila.NumeroItens(); ++i) {
        const TProduto& p = *fila.GetItem(i);
        // An empty filter has to be tested first, because calling an empty std::function throws.
        // The filter receives the position from 1, so a filter that needs the index subtracts 1.
        if (!p.GetCancelado() && (!filtro || filtro(p, i + 1)))
            itens << &p;
    }
    return itens;
}

bool EhPoc(const TProduto& p, const TRegrasCelular& r)
{
    return p.EhServClaroPoc(r.servClaroPoc);
}

bool EhPortabilidade(const TProduto& p, const TRegrasCelular& r)
{
    return p.EhServPortabilidade(r.servPortabilidade);
}

// The items the plan and operation rules compare an item with.
bool Comparavel(const TProduto& p, const TRegrasCelular& r)
{
    return !p.DispensaChip() && !EhPoc(p, r) && !EhPortabilidade(p, r) && p.GetTipoProd() != QLatin1String("S");
}

// The number shown is the item's position in the whole queue, cancelled items included.
TRecusa ItemDiferente(const QString& titulo, int numero, const TProduto& p)
{
    return {titulo + QStringLiteral("\rItem   : ") + QString::number(numero) + QStringLiteral("\rProduto: ")
                + p.GetDescricao(),
            0};
}

// Another comparable active item with the item's contract whose field differs.
template <class Campo>
bool OutroDoContratoDifere(const TProduto& item, const TColProdutos& fila, const TRegrasCelular& r, Campo campo)
{
    // Comparavel is asked only of the other items. A chip, which ConfereChips never takes as the
    // item under test, can therefore still be the one whose plan or operation differs.
    return !Ativos(fila, [&](const TProduto& p, int) {
                return &p != &item && Comparavel(p, r) && Contrato(p) == Contrato(item) && campo(p) != campo(item);
            }).isEmpty();
}

TResultadoRegra ConferePlanos(const TProduto& item, int numero, const TColProdutos& fila, const TRegrasCelular& r)
{
    // Plan "0999" exempts only the item under test. With "0999" and "1099" on one contract, the
    // first passes, but the second is refused if the first is comparable.
    if (item.GetCodTVenda() == QLatin1String("0999")
        || !OutroDoContratoDifere(item, fila, r, [](const TProduto& p) { return p.GetCodTVenda(); }))
        return {};
    return ItemDiferente(QStringLiteral("Os produtos vendidos têm o mesmo contrato porém planos diferentes!"), numero,
                         item);
}

TResultadoRegra ConfereOperacoes(const TProduto& item, int numero, const TColProdutos& fila, const TRegrasCelular& r)
{
    if (item.GetOperacao() == opServicosOperadora
        || !OutroDoContratoDifere(item, fila, r, [](const TProduto& p) { return p.GetOperacao(); }))
        return {};
    return ItemDiferente(QStringLiteral("Os produtos vendidos possuem operações diferentes !"), numero, item);
}

// Counts the active items with the same contract and phone that serve as a chip for this item. The
// item itself is not left out of the count, so one with plan "1099" satisfies its own need for a
// single chip.
TResultadoRegra TemChipDoContrato(const TProduto& item, int numero, const TColProdutos& fila, const TRegrasCelular& r)
{
    if (r.claro && (item.GetOperacao() == 8 || item.GetOperacao() == 9))
        return {};
    const auto chips = Ativos(fila, [&](const TProduto& p, int) {
        if (Contrato(p) != Contrato(item) || Telefone(p) != Telefone(item))
            return false;
        // Plan "0999" counts as a chip only when the item being checked has the operation
        // opServicosOperadora.
        return p.EhChip(r.produtosChip) || p.GetCodTVenda() == QLatin1String("1099")
               || (p.GetCodTVenda() == QLatin1String("0999") && item.GetOperacao() == opServicosOperadora);
    });
    // Items for which TVenda1033a1035ComOperacao holds need two matches: with one chip on the
    // line, 1 is below 2 and the sale is refused.
    const int necessarios = item.TVenda1033a1035ComOperacao() ? 2 : 1;
    if (chips.size() >= necessarios)
        return {};
    return TRecusa{QStringLiteral("- Não foi encontrado ou foi lançado incorretamente o(s) CHIP(s) do item: ")
                       + QString::number(numero) + QStringLiteral("\r- Produto : ") + item.GetDescricao()
                       + QStringLiteral("\r- Fone    : ") + Telefone(item) + QStringLiteral("\r- Contrato: ")
                       + Contrato(item),
                   2};
}

const QString kAtencao = QStringLiteral("Atenção !!\n\r");

bool MesmaLinha(const TProduto& a, const TProduto& b)
{
    return Contrato(a) == Contrato(b) && Telefone(a) == Telefone(b);
}

// Whole numbers let the callers use == and < without floating-point residue deciding the result;
// 2.5 becomes 2500.
qint64 Milesimos(double quantidade)
{
    return EmInteiroEscalado(quantidade, 3);
}

qint64 QuantidadeOrcada(const TOrcamento& orcamento, const QString& codigo)
{
    return orcamento.GetItens() ? Milesimos(orcamento.GetItens()->QuantidadeProduto(codigo)) : 0;
}

} // namespace

// The settings are copied into the result, so a later change in params does not reach rules
// already built.
TRegrasCelular RegrasCelular(const TParamsEcf& params, std::function<bool(int)> verificaPromocaoPoc)
{
    const TParamTabelaWeb& w = params.ParaWEB;
    TRegrasCelular r;
    r.produtosChip = w.ProdutosChip;
    r.infNumContrato = w.InfNumContrato;
    // The match is exact, case included. This flag switches on the data package, POC and
    // portability-chip rules, and also the exemption in TemChipDoContrato.
    r.claro = params.GetNomeOperadora() == QLatin1String("CLARO");
    r.servPacoteDados = w.ServPacoteDados;
    r.grupoProdCel = w.GrupoProdCel;
    r.grupoProdModem = w.GrupoProdModem;
    r.servClaroPoc = w.ServClaroPoc;
    r.servPortabilidade = w.ServPortabilidade;
    r.verificaPromocaoPoc = std::move(verificaPromocaoPoc);
    return r;
}

TResultadoRegra ConfereChips(const TColProdutos& fila, const TRegrasCelular& r)
{
    // One active item with operation 10 is enough to run the chip check over the whole queue, even
    // with infNumContrato off. With no chip products configured, the check is skipped in either
    // case.
    const bool temPortabilidade = !Ativos(fila, [](const TProduto& p, int) { return p.GetOperacao() == 10; }).isEmpty();
    if (r.produtosChip.trimmed().isEmpty() || (!r.infNumContrato && !temPortabilidade))
        return {};
    for (int i = 0; i < fila.NumeroItens(); ++i) {
        const TProduto& item = *fila.GetItem(i);
        if (item.GetCancelado() || EhPoc(item, r) || EhPortabilidade(item, r) || item.EhChip(r.produtosChip)
            || item.DispensaChip())
            continue;
        // All three rules run on one item before the next is looked at, so the refusal shown
        // belongs to the earliest failing item in the queue.
        for (const auto& regra : {ConferePlanos, ConfereOperacoes, TemChipDoContrato})
            if (TResultadoRegra recusa = regra(item, i + 1, fila, r))
                return recusa;
    }
    return {};
}

TResultadoRegra ConferePacoteDados(const TColProdutos& fila, const TRegrasCelular& r)
{
    if (!r.claro)
        return {};
    int cancelado = -1;
    // There is no early exit, so the last cancelled data package in the queue is the one kept.
    for (int i = 0; i < fila.NumeroItens(); ++i)
        if (fila.GetItem(i)->GetCancelado() && fila.GetItem(i)->EhServPacoteDados(r.servPacoteDados))
            cancelado = i;
    if (cancelado < 0)
        return {};
    const auto comPacote = Ativos(fila, [&](const TProduto& p, int numero) {
        // Only devices after that cancelled package count. If it is item 3 (index 2), a device
        // with a package at item 2 gives 1 >= 2 and is ignored, while one at item 4 gives 3 >= 2
        // and refuses.
        return numero - 1 >= cancelado && p.GetPacoteDados()
               && (p.EhCelular(r.grupoProdCel) || p.EhModem(r.grupoProdModem));
    });
    if (comPacote.isEmpty())
        return {};
    return TRecusa{QStringLiteral("O serviço Pacote de Dados foi cancelado !!! \r"
                                  "Favor cancelar os aparelhos e lança-los novamente."),
                   2};
}

TResultadoRegra ConferePromocaoPoc(const TColProdutos& fila, const TRegrasCelular& r)
{
    if (!r.claro)
        return {};
    const auto poc =
        Ativos(fila, [&](const TProduto& p, int) { return p.PromocaoPoc(r.verificaPromocaoPoc) || EhPoc(p, r); });
    for (const TProduto* item : poc) {
        // The line includes the item itself, so a POC service already supplies one of the three
        // parts and only a phone and a chip remain to be found.
        const auto linha = Ativos(fila, [&](const TProduto& p, int) { return MesmaLinha(p, *item); });
        auto tem = [&](auto&& teste) {
            return std::any_of(linha.begin(), linha.end(), [&](const TProduto* p) { return teste(*p); });
        };
        if (tem([&](const TProduto& p) { return p.EhCelular(r.grupoProdCel); })
            && tem([&](const TProduto& p) { return p.EhChip(r.produtosChip); })
            && tem([&](const TProduto& p) { return EhPoc(p, r); }))
            continue;
        return TRecusa{kAtencao
                           + QStringLiteral("As vendas na promoção POC devem conter para cada ativação:\n\r"
                                            "Um aparelho, um chip e um serviço claro Poc. Favor verificar!"),
                       2};
    }
    return {};
}

TResultadoRegra ConferePortabilidadeChip(const TColProdutos& fila, const TRegrasCelular& r)
{
    if (!r.claro)
        return {};
    for (const TProduto* servico : Ativos(fila, [&](const TProduto&p, int) { return EhPortabilidade(p, r); })) {
        // Portability services are left out, so a service cannot satisfy the rule by matching
        // itself or another service.
        const auto chip =
            Ativos(fila, [&](const TProduto& p, int) { return !EhPortabilidade(p, r) && MesmaLinha(p, *servico); });
        if (chip.isEmpty())
            return TRecusa{
                kAtencao
                    + QStringLiteral("Não é possível realizar a venda de um serviço de portabilidade sem informar\n\r"
                                     "um chip que contenha o mesmo número de contrato e telefone!"),
                2};
    }
    return {};
}

// Does not depend on the operator being "CLARO". A single active item that has operation 10 and is
// also a chip satisfies it for the whole sale.
TResultadoRegra ConferePortabilidade(const TColProdutos& fila, const TRegrasCelular& r)
{
    auto operacao10 = [](const TProduto& p, int) { return p.GetOperacao() == 10; };
    if (Ativos(fila, operacao10).isEmpty())
        return {};
    if (!Ativos(fila, [&](const TProduto& p, int n) { return operacao10(p, n) && p.EhChip(r.produtosChip); }).isEmpty())
        return {};
    return TRecusa{kAtencao + QStringLiteral("Não é possível realizar venda de portabilidade sem informar um chip!"),
                   2};
}

TResultadoRegra ConfereRegrasEncerramento(const TColProdutos& fila, const TRegrasCelular& regras,
                                          const std::function<TResultadoRegra()>& confereOrcamentoEntregue)
{
    if (TResultadoRegra recusa = ConfereChips(fila, regras))
        return recusa;
    // An empty function skips this step. The inner test asks whether a refusal exists, not whether
    // it has text, so a refusal with empty text still ends the check here.
    if (confereOrcamentoEntregue)
        if (TResultadoRegra recusa = confereOrcamentoEntregue())
            return recusa;
    for (const auto& regra : {ConferePacoteDados, ConferePromocaoPoc, ConferePortabilidadeChip, ConferePortabilidade})
        if (TResultadoRegra recusa = regra(fila, regras))
            return recusa;
    return {};
}

// Walks the quote's items, so a product sold but absent from the quote is neither refused nor
// listed. A quote without an item list gives an empty result.
TConferenciaOrcamento ComparaOrcamento(const TOrcamento& orcamento, const TColProdutos& fila)
{
    TConferenciaOrcamento resultado;
    if (!orcamento.GetItens())
        return resultado;
    const TColProdutos& itens = *orcamento.GetItens();
    for (int i = 0; i < itens.NumeroItens(); ++i) {
        const TProduto& item = *itens.GetItem(i);
        const qint64 orcado = Milesimos(item.GetQuantidade());
        const qint64 vendido = Milesimos(fila.QuantidadeProduto(item.GetCodProd()));
        if (vendido > orcado) {
            resultado.recusa =
                TRecusa{QStringLiteral("Produto ") + item.GetCodProd() + QStringLiteral(" - ") + item.GetDescricao()
                            + QStringLiteral("\rcom quantidade diferente da informada no orçamento."),
                        0};
            // Missing rows gathered before this point stay in the result, so recusa must be looked
            // at before naoBaixados.
            return resultado;
        }
        if (vendido < orcado) {
            // Back from thousandths to units: 2.5 quoted and 1 sold gives (2500 - 1000) / 1000 =
            // 1.5 missing.
            const double falta = double(orcado - vendido) / 1000.0;
            resultado.naoBaixados << TItemNaoBaixado{
                item.GetDescricao(), FormataMascaraBr(QStringLiteral("###,##0.00"), falta), item.GetCodProd(), falta};
        }
    }
    return resultado;
}

void MarcaEntregaOrcamento(const TOrcamento& orcamento, TColProdutos& fila)
{
    for (int i = 0; i < fila.NumeroItens(); ++i) {
        TProduto& item = *fila.GetItem(i);
        // Items outside the quote keep the mark they had, as does every item when the quote has no
        // item list.
        if (!orcamento.GetItens() || !orcamento.GetItens()->LocalizaProduto(item.GetCodProd()))
            continue;
        const qint64 orcado = QuantidadeOrcada(orcamento, item.GetCodProd());
        const qint64 vendido = Milesimos(fila.QuantidadeProduto(item.GetCodProd()));
        // Both figures are looked up by product code, not by row. When more was sold than quoted,
        // neither branch applies and the mark is left as it was.
        if (orcado == vendido)
            item.SetMarcaEntrega(QStringLiteral("R"));
        else if (orcado > vendido)
            item.SetMarcaEntrega(QStringLiteral("M"));
    }
}

// Without an item list the quoted quantity is 0, so any quantity other than zero gets "I".
QString MarcaItemAdicionado(const TOrcamento& orcamento, const QString& codigo, double quantidade)
{
    return QuantidadeOrcada(orcamento, codigo) == Milesimos(quantidade) ? QStringLiteral("A") : QStringLiteral("I");
}
