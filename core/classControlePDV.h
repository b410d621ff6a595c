#pragma once
// The sale controller: the state of the coupon in progress that the sale screen, the
// item-sale thread, the closing screen and the printer drivers share.
#include <QtCore/QStringList>
#include <atomic>
#include <memory>

class TOperador;

class TControlePDV {
public:
    TControlePDV();
    virtual ~TControlePDV();
    TControlePDV(const TControlePDV&) = delete;
    TControlePDV& operator=(const TControlePDV&) = delete;

    // Index (0-based) in the sale queue of the next item to sell; the item-sale thread
    // reads it, so it is atomic.
    int GetIndiceItem() const { return indiceItem_.load(); }
    void SetIndiceItem(int indice) { indiceItem_.store(indice); }
    // A fiscal coupon is open on the printer for the sale in progress.
    bool GetCupomAberto() const { return cupomAberto_; }
    void SetCupomAberto(bool aberto) { cupomAberto_ = aberto; }
    // The logged operator, set by the login.
    TOperador* GetOperador() const { return operador_.get(); }
    void SetOperador(std::unique_ptr<TOperador> operador);

    // Prints the lines as one management report. This base only prints; the complete
    // controller also records the printed document.
    virtual bool ImprimeRelatorioGerencial(const QStringList& linhas);

private:
    std::atomic<int> indiceItem_{0};
    bool cupomAberto_ = false;
    std::unique_ptr<TOperador> operador_;
};
