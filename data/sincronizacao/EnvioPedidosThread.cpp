/*
 * Runs queued tasks on one background thread. Enfileira and the destructor change the queue and
 * parar_ under mutex_, and Executa waits on temTarefa_ for either to change.
 */
#include "data/sincronizacao/EnvioPedidosThread.h"

TEnvioPedidosThread::TEnvioPedidosThread(std::size_t capacidade) : capacidade_(capacidade) {}

TEnvioPedidosThread::~TEnvioPedidosThread()
{
    {
        const std::lock_guard trava(mutex_);
        parar_ = true;
        fila_.clear();
    }
    interrompe_ = true;
    temTarefa_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool TEnvioPedidosThread::Enfileira(Tarefa tarefa)
{
    {
        const std::lock_guard trava(mutex_);
        if (fila_.size() >= capacidade_)
            return false;
        // Started before the push, so a failed start throws with nothing queued.
        if (!thread_.joinable())
            thread_ = std::thread([this] { Executa(); });
        fila_.push_back(std::move(tarefa));
    }
    temTarefa_.notify_one();
    return true;
}

void TEnvioPedidosThread::Executa()
{
    for (;;) {
        Tarefa tarefa;
        {
            std::unique_lock trava(mutex_);
            temTarefa_.wait(trava, [this] { return parar_ || !fila_.empty(); });
            if (parar_)
                return;
            tarefa = std::move(fila_.front());
            fila_.pop_front();
        }
        // Runs without the lock, so Enfileira does not wait for a post. A task must catch its own
        // exceptions: one that left this thread would end the program.
        tarefa(interrompe_);
    }
}
