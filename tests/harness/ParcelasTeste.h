#pragma once
// Instalments for the closing records the sale tests build: each "dd/mm/yyyy" due date with
// its amount, on a receivable, an agreement or a card.
#include "core/registros/classReceber.h"

#include <memory>
#include <utility>
#include <vector>

using ParcelasTeste = std::vector<std::pair<const char*, double>>;

inline void DefineParcelas(TReceber& r, const ParcelasTeste& parcelas)
{
    auto lista = std::make_unique<TColParcelas>();
    for (const auto& [vencimento, valor] : parcelas) {
        auto p = std::make_unique<TParc>();
        p->SetDtVencimento(QLatin1String(vencimento));
        p->SetValor(valor);
        lista->Add(std::move(p));
    }
    r.SetParcelas(std::move(lista));
}

// A receivable of `valor` in those instalments.
inline std::unique_ptr<TReceber> NovoReceber(double valor, const ParcelasTeste& parcelas)
{
    auto r = std::make_unique<TReceber>();
    r->SetValor(valor);
    DefineParcelas(*r, parcelas);
    return r;
}
