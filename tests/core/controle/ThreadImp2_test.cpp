#include "harness/VendaItemTeste.h"

#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "harness/Espera.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Handles events on the user-interface thread until the condition holds or the harness's
// limit passed.
bool AguardaProcessando(const std::function<bool()>& condicao)
{
    const QDeadlineTimer limite(kLimiteEsperaMs);
    while (!condicao()) {
        if (limite.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace

TEST(ThreadImp2, ThreeItemsSellInOrderThroughTheWorker)
{
    BancadaVenda b;
    TThreadImp2 thread;
    b.ambiente.fila().DefineDespertador([&thread] { thread.RetomaFila(); });
    thread.Inicia();
    b.EnfileiraTres();
    ASSERT_TRUE(AguardaProcessando([&] { return b.ambiente.controle().GetIndiceItem() == 3; }));
    thread.Para();
    QStringList codigos;
    for (const auto& item : b.impressora().itens)
        codigos << item.codigo;
    EXPECT_EQ(codigos, QStringList({"A", "B", "C"}));
    EXPECT_TRUE(b.Log().contains(QStringLiteral("Thread - Iniciou a Thread")));
}

TEST(ThreadImp2, ItemsAppendedInBurstsAreAllSoldInOrder)
{
    SaleEnvironment ambiente;
    QStringList vendidos;
    TControlePDV& controle = ambiente.controle();
    TThreadImp2 thread({}, [&] {
        vendidos << ambiente.fila().GetItem(controle.GetIndiceItem())->GetCodProd();
        controle.IncrementaIndiceItem();
    });
    ambiente.fila().DefineDespertador([&thread] { thread.RetomaFila(); });
    thread.Inicia();
    QStringList enfileirados;
    for (int rajada = 0; rajada < 20; ++rajada) {
        for (int i = 0; i < 100; ++i) {
            enfileirados << QString::number(rajada * 100 + i);
            ambiente.Enfileira(enfileirados.back(), 1.0, 1.0);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_TRUE(AguardaProcessando([&] { return controle.GetIndiceItem() == 2000; }))
        << "sold " << controle.GetIndiceItem() << " of 2000: a wake-up was lost";
    thread.Para();
    EXPECT_EQ(vendidos, enfileirados);
}

TEST(ThreadImp2, StopsAndJoinsWhileTheWorkerWaitsInAQueuedCall)
{
    int passos = 0;
    TThreadImp2 thread([] { return true; }, [&] { ++passos; });
    thread.Inicia();
    // No events handled until the stop: the worker's call stays queued.
    ASSERT_TRUE(AguardaCondicao([&] { return thread.AguardandoPasso(); }));
    thread.Para();
    EXPECT_FALSE(thread.Rodando());
    EXPECT_EQ(passos, 0) << "a step handed over but not begun runs after the stop";
}

// The program told to end while a step's message is on screen closes the sale screen from
// inside that step: the stop cannot wait for the step (it goes on only once the stop
// returns), so it returns at once with the worker told to stop; once the step unwound, the
// next stop joins it and no further step runs.
TEST(ThreadImp2, StopFromInsideAStepDoesNotWaitForItAndALaterStopJoins)
{
    int passos = 0;
    std::optional<bool> paradaDentro;
    TThreadImp2* propria = nullptr;
    TThreadImp2 thread([] { return true; },
                       [&] {
                           ++passos;
                           paradaDentro = propria->Para();
                       });
    propria = &thread;
    thread.Inicia();
    ASSERT_TRUE(AguardaProcessando([&] { return paradaDentro.has_value(); }));
    EXPECT_FALSE(*paradaDentro);
    EXPECT_TRUE(thread.Para());
    EXPECT_FALSE(thread.Rodando());
    EXPECT_EQ(passos, 1);
}

TEST(ThreadImp2, ExceptionEscapingTheStepRollsBackShowsAndEndsTheProgram)
{
    BancadaVenda b;
    MessageScript script;
    script.Expect(QStringLiteral("falha inesperada"), mtErro);
    ExecutaPassoItem([] { throw std::runtime_error("falha inesperada"); });
    EXPECT_EQ(b.encerramentos, 1);
    EXPECT_EQ(b.banco().Chamadas(QStringLiteral("DesfazTransacao")), 1);
    EXPECT_TRUE(b.Log().contains(QStringLiteral("Thread - Excessão na Thread: falha inesperada")));
    EXPECT_TRUE(b.Log().contains(QStringLiteral("Thread - Aplicação terminada devido ao erro")));
}
