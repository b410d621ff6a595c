/*
 * Turns pending fuellings into items of the shared product queue and has the sale screen sell and
 * close that queue as coupons. Pending fuellings go first, one per coupon or all in one; remaining
 * volumes follow with a coupon each. Quantity and price are settled before an item enters the
 * queue. After a pending coupon's closing screen, the open-coupon state decides whether its
 * fuellings are deleted from the pending list.
 */
#include "fuel/AbastecimentosPendentes.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classAbastecimento.h"
#include "core/registros/classProduto.h"

namespace {

bool CupomFechado()
{
    return !ControlePDV()->GetCupomAberto();
}

// Only what was sold leaves the pending list; a coupon that did not close keeps its
// fuellings for the next attempt.
void ExcluiVendidos(TColAbastecimento& vendidos)
{
    if (vendidos.Count() > 0 && !DmPdvFisc()->ExcluiAbastecimento(vendidos))
        EscreveLog(QStringLiteral("Abastecimentos vendidos não excluídos da lista de pendentes"));
}

// An unregistered product gives false and leaves the queue untouched, so the caller must not count
// that fuelling as sold.
bool Enfileira(const TAbastecimento& a, bool remanescente)
{
    std::unique_ptr<TProduto> item = ItemDoAbastecimento(a, remanescente);
    if (!item)
        return false;
    ColProdutos()->AdicionaItem(std::move(item));
    return true;
}

// With three fuellings, one of them of an unregistered product, this makes two coupons in
// one-per-coupon mode and otherwise a single coupon with two items.
void VendePendentes(TColAbastecimento& pendentes, IVendaFila& venda)
{
    const bool umPorCupom = ParamsEcf()->ParaPosto.ImpEncMsgPromo;
    // Only points at fuellings that `pendentes` owns, hence the clearing without freeing below.
    TColAbastecimento naFila(TColAbastecimento::Posse::Selecao);
    for (int i = 0; i < pendentes.Count(); ++i) {
        TAbastecimento* a = pendentes.GetItem(i);
        if (!Enfileira(*a, false))
            continue;
        naFila.Seleciona(a);
        if (!umPorCupom)
            continue;
        venda.VendeFilaEEncerra(true);
        if (CupomFechado())
            ExcluiVendidos(naFila);
        // Emptied even when the coupon stayed open, so that a later coupon's deletion cannot take
        // this fuelling along.
        naFila.LimpaSemLiberar();
    }
    if (umPorCupom || naFila.Count() == 0)
        return;
    venda.VendeFilaEEncerra(true);
    if (CupomFechado())
        ExcluiVendidos(naFila);
}

} // namespace

// With 20 litres at 5.999, a contract price of 5.899 leaves the unit price alone and gives a
// discount of 2.00; a contract price of 6.099 replaces the unit price.
void AplicaPrecoContrato(TProduto& item, double precoContrato)
{
    // Prices per litre carry three decimals, so they are compared in thousandths.
    const qint64 contrato = EmInteiroEscalado(precoContrato, 3);
    if (contrato <= 0)
        return;
    if (contrato < EmInteiroEscalado(item.GetPreco(), 3)) {
        item.SetVlrDesc(ArredondaDecimais(2, (item.GetPreco() - precoContrato) * item.GetQuantidade()));
        item.SetTipoDesc(QStringLiteral("$"));
        item.SetPrecoPromo(precoContrato);
    } else {
        item.SetPreco(precoContrato);
    }
}

std::unique_ptr<TProduto> ItemDoAbastecimento(const TAbastecimento& a, bool remanescente,
                                              const QString& clienteContrato)
{
    std::unique_ptr<TProduto> item = DmPdvFisc()->BuscaProduto(a.GetCodProd());
    if (!item)
        return nullptr;
    const double litros = ArredondaDecimais(3, a.GetLitros());
    double quantidade = litros;
    // The pump may charge a cent more than litres times price gives. At 5.999, 3.333 litres give
    // 19.99 after truncation; if 20.00 was charged, 20.00 / 5.999 rounded up gives 3.334 litres,
    // which truncates to 20.00.
    if (!remanescente && ParamsEcf()->ParaPosto.CorrigeLitragem) {
        const double cobrado = TruncaDecimais(2, a.GetPrecoUnitario() * a.GetLitros());
        if (EmCentavos(a.GetValor()) > EmCentavos(cobrado) && a.GetPrecoUnitario() > 0)
            quantidade = ArredondaAcimaDecimais(3, a.GetValor() / a.GetPrecoUnitario());
    }
    item->SetQuantidade(quantidade);
    item->SetLitragemBomba(remanescente ? 0.0 : litros);
    item->SetPreco(a.GetPrecoUnitario());
    item->SetCodBico(a.GetCodBico());
    item->SetEncerranteFinal(remanescente ? 0.0 : a.GetEncerranteFinal());
    item->SetEncerranteInicial(remanescente ? 0.0 : a.GetEncerranteInicial());
    item->SetHoraMov(a.GetHora());
    item->SetCodGrade(a.GetGrade());
    // Comes after the quantity and unit price are set, since the discount is computed from both.
    if (!clienteContrato.isEmpty())
        AplicaPrecoContrato(*item, DmPdvFisc()->BuscaPrecoPromocional(clienteContrato, a.GetCodProd()));
    return item;
}

void VendeAbastecimentosPendentes(TColAbastecimento* pendentes, TColAbastecimento* remanescentes, IVendaFila& venda)
{
    ParamsEcf()->Posto.SALAESPERA_TELAPRINCIPAL = false;
    if (pendentes)
        VendePendentes(*pendentes, venda);
    if (remanescentes)
        for (int i = 0; i < remanescentes->Count(); ++i)
            if (Enfileira(*remanescentes->GetItem(i), true))
                venda.VendeFilaEEncerra(true);
}
