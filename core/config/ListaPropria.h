#pragma once
// A list that owns its records: freeing the list frees them, and nothing else frees them.
// Every record list of the sale (cheques, cards, lots, nozzles...) is one of these, so that
// no record is ever held by two owners.
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

template <class T> class TListaPropria {
public:
    TListaPropria() = default;
    virtual ~TListaPropria() = default;
    TListaPropria(const TListaPropria&) = delete;
    TListaPropria& operator=(const TListaPropria&) = delete;

    // Takes the record over and answers its index.
    int Add(std::unique_ptr<T> item)
    {
        itens_.push_back(std::move(item));
        return Count() - 1;
    }

    // A wrong index is a programming error: it raises instead of answering garbage.
    T* GetItem(int indice) const
    {
        if (indice < 0 || indice >= Count())
            throw std::out_of_range("Índice de lista fora dos limites");
        return itens_[static_cast<size_t>(indice)].get();
    }

    int Count() const { return static_cast<int>(itens_.size()); }
    bool Vazia() const { return itens_.empty(); }

    // Frees the record at the index and closes the gap.
    void Remove(int indice)
    {
        GetItem(indice);
        itens_.erase(itens_.begin() + indice);
    }

    void Limpa() { itens_.clear(); }

    // Frees the records from the index on, leaving that many.
    void Trunca(int quantos)
    {
        if (quantos >= 0 && quantos < Count())
            itens_.resize(static_cast<size_t>(quantos));
    }

    // Frees the current records and takes over those of the origin, which ends empty.
    void TomaItensDe(TListaPropria& origem)
    {
        if (&origem == this)
            return;
        itens_ = std::move(origem.itens_);
        origem.itens_.clear();
    }

    // Sum of one amount over the records (the lists' totals).
    double Soma(const std::function<double(const T&)>& valor) const
    {
        double total = 0;
        for (const auto& item : itens_)
            total += valor(*item);
        return total;
    }

    // First record that satisfies the test, or nullptr.
    T* Primeiro(const std::function<bool(const T&)>& teste) const
    {
        for (const auto& item : itens_)
            if (teste(*item))
                return item.get();
        return nullptr;
    }

    auto begin() const { return itens_.begin(); }
    auto end() const { return itens_.end(); }

protected:
    std::vector<std::unique_ptr<T>> itens_;
};
