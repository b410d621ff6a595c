#pragma once
// Steps a test manager on a thread of its own every few milliseconds, as a manager program
// runs beside the till, for tests whose client waits in real time. Stopped and joined when
// it ends.
#include "standins/tefgerenciador/GerenciadorTef.h"

#include <atomic>
#include <thread>

namespace tefsim {

class GerenciadorEmThread {
public:
    explicit GerenciadorEmThread(GerenciadorTef& gerenciador, int intervaloMs = 20);
    ~GerenciadorEmThread();
    GerenciadorEmThread(const GerenciadorEmThread&) = delete;
    GerenciadorEmThread& operator=(const GerenciadorEmThread&) = delete;

private:
    std::atomic<bool> parar_{false};
    std::thread thread_;
};

} // namespace tefsim
