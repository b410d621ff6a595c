/*
 * Owns a list of rates, finds them by code and adds up their values.
 */
#include "core/classAliquota.h"

TAliquota* TColAliquota::Adiciona(std::unique_ptr<TAliquota> aliquota)
{
    itens_.push_back(std::move(aliquota));
    // The pointer stays valid as the list grows, because only the owning pointers move.
    return itens_.back().get();
}

TAliquota* TColAliquota::Localiza(const QString& codigo) const
{
    for (const auto& a : itens_) {
        if (a->Codigo() == codigo)
            return a.get();
    }
    return nullptr;
}

double TColAliquota::Total() const
{
    double total = 0;
    for (const auto& a : itens_)
        total += a->Valor();
    return total;
}
