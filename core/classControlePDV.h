#pragma once
// The sale controller: the state of the coupon in progress that the sale screen, the
// item-sale thread, the closing screen and the printer drivers share.
#include <atomic>

class TControlePDV {
public:
    virtual ~TControlePDV() = default;

    // Index (0-based) in the sale queue of the next item to sell; the item-sale thread
    // reads it, so it is atomic.
    int GetIndiceItem() const { return indiceItem_.load(); }
    void SetIndiceItem(int indice) { indiceItem_.store(indice); }
    // A fiscal coupon is open on the printer for the sale in progress.
    bool GetCupomAberto() const { return cupomAberto_; }
    void SetCupomAberto(bool aberto) { cupomAberto_ = aberto; }

private:
    std::atomic<int> indiceItem_{0};
    bool cupomAberto_ = false;
};
