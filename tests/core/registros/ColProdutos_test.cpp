/*
 * Checks the queue of sale items: totals, cancellation, the wake-up callback, and who frees an
 * item when the queue is cut or replaced. A cancelled item keeps its place, so indexes stay stable
 * while totals and lookups pass over it. That stability is what lets a consumer thread walk the
 * queue by index up to the published count. SubstituiItens moves items from one queue to another
 * without copying them.
 */
#include "core/registros/classProduto.h"

#include "harness/Espera.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// An item that counts its own destruction, to see who frees what.
class ProdutoContado : public TProduto {
public:
    // The counter is borrowed and written from the destructor, so it must outlive the queue; the
    // tests declare it before the queue for that reason.
    explicit ProdutoContado(int* liberados) : liberados_(liberados) {}
    ~ProdutoContado() override { ++*liberados_; }

private:
    int* liberados_;
};

std::unique_ptr<TProduto> Item(const QString& cod, double qtd, double preco, double desc = 0)
{
    auto p = std::make_unique<TProduto>();
    p->SetCodProd(cod);
    p->SetQuantidade(qtd);
    p->SetPreco(preco);
    p->SetVlrDesc(desc);
    return p;
}

TEST(RegistroFila, TotaisIgnoramItensCancelados)
{
    TColProdutos fila;
    fila.AdicionaItem(Item("A", 2, 10, 1));
    fila.CancelaItem(0);
    EXPECT_EQ(fila.NumeroItens(), 1) << "o item cancelado fica na fila";
    EXPECT_DOUBLE_EQ(fila.TotalBruto(), 0);
    EXPECT_EQ(fila.LocalizaProduto("A"), nullptr);

    fila.AdicionaItem(Item("A", 3, 10, 2));
    fila.AdicionaItem(Item("B", 1, 5));
    // Gross is 3 x 10 + 1 x 5 = 35, less the discount of 2 gives 33. The cancelled item would have
    // added 20 to the gross and 1 to the discounts.
    EXPECT_DOUBLE_EQ(fila.TotalLiquido(), 33);
    EXPECT_DOUBLE_EQ(fila.TotalDescontos(), 2);
    EXPECT_DOUBLE_EQ(fila.TotalBruto(), 35);
    EXPECT_DOUBLE_EQ(fila.QuantidadeProduto("A"), 3);
    // The live A is at index 1 because the cancelled one still occupies index 0.
    EXPECT_EQ(fila.LocalizaProduto("A"), fila.GetItem(1));
    EXPECT_FALSE(fila.TemItemFarmaciaPopular());
    fila.GetItem(2)->SetFarmaciaPopular(true);
    fila.GetItem(2)->SetQtdeAutorizadaFP(1);
    EXPECT_TRUE(fila.TemItemFarmaciaPopular());
    EXPECT_THROW(fila.GetItem(3), std::out_of_range);
}

TEST(RegistroFila, DespertadorChamadoDepoisDeAContagemSerVisivel)
{
    TColProdutos fila;
    std::vector<int> vistos;
    // The callback runs inside AdicionaItem and reads the queue itself, so the new item must
    // already be counted when it is called.
    fila.DefineDespertador([&] { vistos.push_back(fila.NumeroItens()); });
    fila.AdicionaItem(Item("A", 1, 1));
    fila.AdicionaItem(Item("B", 1, 1));
    EXPECT_EQ(vistos, (std::vector<int>{1, 2}));
}

// The item-sale thread's pattern: sleep on a condition variable, woken by the queue, and
// take every index below the published count, in order.
TEST(RegistroFila, ThreadQueEsperaVeTodosOsItensEmOrdem)
{
    constexpr int Total = 2000;
    TColProdutos fila;
    std::mutex mutex;
    std::condition_variable cond;
    bool aviso = false;
    // Setting the flag under the mutex closes the gap between the consumer's check and its sleep;
    // a notification sent in that gap would otherwise be lost.
    fila.DefineDespertador([&] {
        std::lock_guard<std::mutex> trava(mutex);
        aviso = true;
        cond.notify_one();
    });

    std::vector<int> vendidos;
    std::thread consumidor([&] {
        // The deadline turns a lost wake-up into a failed size check below instead of a test that
        // hangs.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimiteEsperaMs);
        int proximo = 0;
        while (proximo < Total && std::chrono::steady_clock::now() < limite) {
            std::unique_lock<std::mutex> trava(mutex);
            cond.wait_until(trava, limite, [&] { return aviso; });
            // Cleared before the count is read: an item added after this point sets the flag
            // again. Clearing it after the read could erase the notice for an item not yet seen.
            aviso = false;
            trava.unlock();
            // Several additions may collapse into one wake-up, so the loop catches up to the
            // count. If 3 items arrived since the start, one pass takes 0, 1 and 2.
            for (const int n = fila.NumeroItens(); proximo < n; ++proximo)
                vendidos.push_back(proximo);
        }
    });
    for (int i = 0; i < Total; ++i)
        fila.AdicionaItem(Item(QString::number(i), 1, 1));
    // The join must come before vendidos is read, since the vector has no lock of its own.
    consumidor.join();

    ASSERT_EQ(vendidos.size(), size_t(Total)) << "um aviso se perdeu";
    for (int i = 0; i < Total; ++i)
        ASSERT_EQ(vendidos[size_t(i)], i);
}

TEST(RegistroFila, SubstituiItensMantemAFilaELiberaOsAnteriores)
{
    int liberados = 0;
    TColProdutos fila;
    fila.AdicionaItem(std::make_unique<ProdutoContado>(&liberados));
    fila.AdicionaItem(std::make_unique<ProdutoContado>(&liberados));
    TColProdutos importados;
    importados.AdicionaItem(Item("X", 1, 1));
    // Kept to prove by address that the very same object ends up in the destination.
    TProduto* importado = importados.GetItem(0);

    TColProdutos* const mesmaFila = &fila;
    SubstituiItens(&importados, &fila);
    EXPECT_EQ(mesmaFila->NumeroItens(), 1);
    EXPECT_EQ(fila.GetItem(0), importado) << "o item passou, nao foi copiado";
    EXPECT_EQ(liberados, 2);
    EXPECT_EQ(importados.NumeroItens(), 0);
}

TEST(RegistroFila, SubstituiItensSemListaAvisaQualFalta)
{
    TColProdutos fila;
    try {
        // The messages differ by side: a null source is reported on the object, a null destination
        // on the clone.
        SubstituiItens(nullptr, &fila);
        FAIL() << "sem origem";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Para ser clonado o Objeto precisa estar Criado!");
    }
    try {
        SubstituiItens(&fila, nullptr);
        FAIL() << "sem destino";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Para ser clonado o Clone precisa estar Criado!");
    }
}

TEST(RegistroFila, RemoveAPartirDoIndiceELibera)
{
    int liberados = 0;
    TColProdutos fila;
    for (int i = 0; i < 3; ++i)
        fila.AdicionaItem(std::make_unique<ProdutoContado>(&liberados));
    // Index 0 stays while 1 and 2 are freed. A start past the end, as with 5 below, removes
    // nothing.
    fila.RemoveAPartirDe(1);
    EXPECT_EQ(fila.NumeroItens(), 1);
    EXPECT_EQ(liberados, 2);
    fila.RemoveAPartirDe(5);
    EXPECT_EQ(fila.NumeroItens(), 1);
    fila.Limpa();
    EXPECT_EQ(fila.NumeroItens(), 0);
    EXPECT_EQ(liberados, 3);
}

} // namespace
