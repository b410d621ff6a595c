#include "fuel/SelecaoAbastecimentos.h"

#include "core/config/Contexto.h"
#include "core/controle/AbastecimentosSelecionados.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/LocalizaPosto.h"
#include "core/registros/classAbastecimento.h"

#include <vector>

bool AdicionaASelecao(const QString& codBico, const QString& hora, const QDateTime& data)
{
    auto a = DmPdvFisc()->BuscaAbastecimento(hora, codBico, data.date());
    if (!a)
        return false;
    AbastecimentosSelecionados().Add(std::move(a));
    return true;
}

// The list has no removal of its own: the remaining copies are put back in their order.
bool RetiraDaSelecao(const QString& codBico, const QString& hora, const QDateTime& data)
{
    TColAbastecimento& selecao = AbastecimentosSelecionados();
    const int indice = IndiceDe(selecao, codBico, hora, data);
    if (indice < 0)
        return false;
    std::vector<std::unique_ptr<TAbastecimento>> ficam;
    for (int i = 0; i < selecao.Count(); ++i)
        if (i != indice)
            ficam.push_back(std::make_unique<TAbastecimento>(*selecao.GetItem(i)));
    selecao.LimpaSemLiberar();
    for (auto& a : ficam)
        selecao.Add(std::move(a));
    return true;
}

bool EstaNaSelecao(const TAbastecimento& a)
{
    return Contem(AbastecimentosSelecionados(), a.GetCodBico(), a.GetHora(), a.GetData());
}
