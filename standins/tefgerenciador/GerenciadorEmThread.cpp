/*
 * Runs Passo in a loop on a thread the constructor starts; the destructor raises the shared flag
 * and joins, waiting out any sleep. The manager must outlive this object.
 */
#include "standins/tefgerenciador/GerenciadorEmThread.h"

#include <chrono>

namespace tefsim {

GerenciadorEmThread::GerenciadorEmThread(GerenciadorTef& gerenciador, int intervaloMs)
    : thread_([this, &gerenciador, intervaloMs] {
          while (!parar_) {
              gerenciador.Passo();
              std::this_thread::sleep_for(std::chrono::milliseconds(intervaloMs));
          }
      })
{
}

GerenciadorEmThread::~GerenciadorEmThread()
{
    parar_ = true;
    thread_.join();
}

} // namespace tefsim
