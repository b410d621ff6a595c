#pragma once
// The item-sale thread. Items reach the printer only through the sale queue; one worker
// sells them in queue order by handing each item step to the user-interface thread with a
// blocking queued call and waiting for it, so the operator keeps typing while earlier items
// print. The worker only reads the item index and the queue's count; every change of the
// queue, the index, the database and the printer happens on the user-interface thread.
#include <functional>
#include <memory>
#include <thread>

// Item index below the queue's count.
bool ItensPendentes();
// Drops the queued items from the last one down to `indice`, so the count equals it.
void CortaFila(int indice);

// Runs one item step on the user-interface thread. An exception that escapes it is
// logged, the open transaction rolled back, its text shown (Erro) and the program asked
// to end (TerminaAplicacao).
void ExecutaPassoItem(const std::function<void()>& passo);

// A step runs inside whatever event loop the user-interface thread is in, so a window that
// must not take keys in the middle of one asks whether one runs and is told when it ends.
bool PassoItemEmCurso();
// Called on the user-interface thread after every step; an empty function removes it.
void DefineAvisoFimPasso(std::function<void()> aviso);

// What wakes the seller of the queue (the queue's wake-up hook calls RetomaFila).
class TEscalonadorItens {
public:
    virtual ~TEscalonadorItens() = default;
    virtual void RetomaFila() = 0;
};

class TThreadImp2 : public TEscalonadorItens {
public:
    using Pendentes = std::function<bool()>;
    using Passo = std::function<void()>;

    // Defaults: ItensPendentes and VendeItemDaFila.
    explicit TThreadImp2(Pendentes pendentes = {}, Passo passo = {});
    // Stops and joins; a worker that cannot be stopped (see Para) is let go, told to stop.
    ~TThreadImp2() override;
    TThreadImp2(const TThreadImp2&) = delete;
    TThreadImp2& operator=(const TThreadImp2&) = delete;

    // Starts the worker one priority step below normal.
    void Inicia();
    // Wakes the worker when items are pending. Any thread; no wake-up is ever lost.
    void RetomaFila() override;
    // Tells the worker to stop, handles window messages until it has left its queued call
    // (a step handed over but not yet begun is skipped), then joins it: true. A stop asked
    // from inside a step (its message on screen when the program was told to end) cannot
    // wait for that step, which goes on only once this returns; nor does any stop wait
    // longer than a few seconds. Then the worker stays told to stop and false is returned;
    // a later call joins it. User-interface thread only.
    bool Para();
    bool Rodando() const { return trabalhador_.joinable(); }
    // The worker waits for a step it queued to the user-interface thread, not yet run:
    // what a test of the stop waits for, as nothing else shows that the call is queued.
    bool AguardandoPasso();

    // What the worker shares with the user-interface thread; it outlives this object when
    // a worker that would not stop is let go.
    struct Estado;

private:
    std::shared_ptr<Estado> estado_;
    std::thread trabalhador_;
};

// The scheduler of deterministic tests and tools: no thread; ExecutaPendentes runs the
// steps on the calling (user-interface) thread until nothing is pending.
class TEscalonadorEmLinha : public TEscalonadorItens {
public:
    explicit TEscalonadorEmLinha(std::function<void()> passo = {});
    void RetomaFila() override { ++despertares; }
    // Returns the number of steps run.
    int ExecutaPendentes();
    int despertares = 0;

private:
    std::function<void()> passo_;
};
