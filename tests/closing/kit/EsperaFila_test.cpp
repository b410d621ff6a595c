// Waiting for the item-sale thread: the bound on a stepped timer, then the real worker
// selling a queue while the wait lets its item steps run.
#include "closing/kit/EsperaFila.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Each wait sells one item of a pretend queue.
struct TemporizadorPasso : ITemporizadorEspera {
    void Aguarda(int ms) override
    {
        intervalos.push_back(ms);
        if (pendentes > 0)
            --pendentes;
    }
    int pendentes = 0;
    std::vector<int> intervalos;
};

TEST(EsperaFila, LimiteDasEsperas)
{
    const struct {
        const char* nome;
        int pendentes;
        int maximo;
        bool vendidos;
        size_t esperas;
    } casos[] = {
        {"nada pendente", 0, 3, true, 0},
        {"vendidos na terceira espera", 3, 3, true, 3},
        {"um a mais que o limite", 4, 3, false, 3},
        {"limite zero", 1, 0, false, 0},
    };
    for (const auto& c : casos) {
        TemporizadorPasso temporizador;
        temporizador.pendentes = c.pendentes;
        EXPECT_EQ(AguardaItensVendidos(temporizador, {7, c.maximo}, [&] { return temporizador.pendentes > 0; }),
                  c.vendidos)
            << c.nome;
        EXPECT_EQ(temporizador.intervalos, std::vector<int>(c.esperas, 7)) << c.nome;
    }
}

// The worker hands each step to this thread: the wait must let those calls run.
TEST(EsperaFila, ThreadDeItensVendeAFilaDuranteAEspera)
{
    SaleEnvironment ambiente;
    TControlePDV& controle = ambiente.controle();
    TThreadImp2 thread({}, [&] { controle.IncrementaIndiceItem(); });
    ambiente.fila().DefineDespertador([&thread] { thread.RetomaFila(); });
    thread.Inicia();
    for (const char* codigo : {"A", "B", "C"})
        ambiente.Enfileira(QString::fromLatin1(codigo), 1.0, 1.0);
    TTemporizadorEventos temporizador;
    EXPECT_TRUE(AguardaItensVendidos(temporizador, {10, 1000}));
    EXPECT_EQ(controle.GetIndiceItem(), 3);
    thread.Para();
}

} // namespace
