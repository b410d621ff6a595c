#pragma once
// The synchronisation worker: one thread, started by the first post, that makes the posts
// one after another in the order they were queued, so a slow or silent service never holds
// the sale screen. Its queue is bounded: a notice that finds it full is dropped, since the
// posts still queued tell the service the same thing. The destructor aborts the post in
// flight, drops the rest and joins the thread.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TEnvioPedidosThread {
public:
    // The work gets a flag that turns true when the worker must end; a transfer in flight
    // watches it.
    using Tarefa = std::function<void(const std::atomic<bool>& interrompe)>;

    static constexpr std::size_t kCapacidade = 16;

    explicit TEnvioPedidosThread(std::size_t capacidade = kCapacidade);
    ~TEnvioPedidosThread();
    TEnvioPedidosThread(const TEnvioPedidosThread&) = delete;
    TEnvioPedidosThread& operator=(const TEnvioPedidosThread&) = delete;

    // False when the queue is full. Raises std::system_error when the thread cannot start.
    bool Enfileira(Tarefa tarefa);

private:
    void Executa();

    const std::size_t capacidade_;
    std::mutex mutex_;
    std::condition_variable temTarefa_;
    std::deque<Tarefa> fila_;
    bool parar_ = false;
    std::atomic<bool> interrompe_{false};
    std::thread thread_;
};
