/*
 * Adds, removes and looks up fuellings in the process-wide selection that the fuel dialogs share,
 * so a change made here shows at the next call of AbastecimentosSelecionados().
 */
#include "fuel/SelecaoAbastecimentos.h"

#include "core/config/Contexto.h"
#include "core/controle/AbastecimentosSelecionados.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/LocalizaPosto.h"
#include "core/registros/classAbastecimento.h"

bool AdicionaASelecao(const QString& codBico, const QString& hora, const QDateTime& data)
{
    // The query gets only the day from data, with the time of day in hora; a removal compares the
    // full QDateTime.
    auto a = DmPdvFisc()->BuscaAbastecimento(hora, codBico, data.date());
    if (!a)
        return false;
    AbastecimentosSelecionados().Add(std::move(a));
    return true;
}

bool RetiraDaSelecao(const QString& codBico, const QString& hora, const QDateTime& data)
{
    TColAbastecimento& selecao = AbastecimentosSelecionados();
    const int indice = IndiceDe(selecao, codBico, hora, data);
    if (indice < 0)
        return false;
    selecao.Retira(indice);
    return true;
}

bool EstaNaSelecao(const TAbastecimento& a)
{
    return Contem(AbastecimentosSelecionados(), a.GetCodBico(), a.GetHora(), a.GetData());
}
