#pragma once
// Fuellings of the pumps. A TColAbastecimento either owns its fuellings or is a selection
// that only refers to fuellings another list owns (the coupon's selected fuellings), so
// emptying a selection never frees what its owner will free.
#include "core/config/Propriedade.h"

#include <memory>
#include <stdexcept>
#include <vector>

class TAbastecimento {
    PROPRIEDADE(QDateTime, Data)
    PROPRIEDADE(QString, Hora)
    PROPRIEDADE(QString, CodBico)
    PROPRIEDADE(QString, DescCombustivel)
    PROPRIEDADE(double, Litros)
    PROPRIEDADE(double, EncerranteFinal)
    PROPRIEDADE(double, EncerranteInicial)
    PROPRIEDADE(double, Valor)
    PROPRIEDADE(QString, CodProd)
    PROPRIEDADE(QString, Grade)
    PROPRIEDADE(double, PrecoUnitario)
    PROPRIEDADE(double, Desconto)
    PROPRIEDADE(QDateTime, DataAfericao)
    PROPRIEDADE(QString, HoraAfericao)
    PROPRIEDADE(QString, EMITIDO)
    PROPRIEDADE(QString, UsuarioAfericao)
    PROPRIEDADE(QString, Controle)
    PROPRIEDADE(int, ID)
    PROPRIEDADE(int, SEQUENCIA)
    PROPRIEDADE(QString, PDV)
    PROPRIEDADE(QString, CUPOM)
    PROPRIEDADE(QString, CodTanque)
};

class TColAbastecimento {
public:
    enum class Posse { Proprietaria, Selecao };

    explicit TColAbastecimento(Posse posse = Posse::Proprietaria) : posse_(posse) {}
    TColAbastecimento(const TColAbastecimento&) = delete;
    TColAbastecimento& operator=(const TColAbastecimento&) = delete;

    bool EhSelecao() const { return posse_ == Posse::Selecao; }

    // An owning list takes the fuelling over.
    int Add(std::unique_ptr<TAbastecimento> abastecimento)
    {
        if (EhSelecao())
            throw std::logic_error("Uma seleção de abastecimentos não libera os seus itens");
        itens_.push_back(abastecimento.get());
        proprios_.push_back(std::move(abastecimento));
        return Count() - 1;
    }

    // A selection refers to a fuelling that another list owns and outlives the selection's use.
    int Seleciona(TAbastecimento* abastecimento)
    {
        if (!EhSelecao())
            throw std::logic_error("Uma lista proprietária não guarda abastecimentos de outra");
        itens_.push_back(abastecimento);
        return Count() - 1;
    }

    TAbastecimento* GetItem(int indice) const
    {
        if (indice < 0 || indice >= Count())
            throw std::out_of_range("Índice de lista fora dos limites");
        return itens_[static_cast<size_t>(indice)];
    }

    int Count() const { return static_cast<int>(itens_.size()); }

    // Takes one fuelling out, the others keeping their order. An owning list hands it over;
    // a selection gives nothing back, its owner keeps it.
    std::unique_ptr<TAbastecimento> Retira(int indice)
    {
        TAbastecimento* item = GetItem(indice);
        itens_.erase(itens_.begin() + indice);
        for (auto it = proprios_.begin(); it != proprios_.end(); ++it) {
            if (it->get() != item)
                continue;
            std::unique_ptr<TAbastecimento> retirado = std::move(*it);
            proprios_.erase(it);
            return retirado;
        }
        return nullptr;
    }

    // Empties the list. A selection leaves its fuellings to their owner; an owning list has
    // nobody to leave them to, so it frees them.
    void LimpaSemLiberar()
    {
        itens_.clear();
        proprios_.clear();
    }

private:
    Posse posse_;
    std::vector<TAbastecimento*> itens_;
    std::vector<std::unique_ptr<TAbastecimento>> proprios_;
};
