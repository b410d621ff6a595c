#include "data/exchange/EsperaEventos.h"

#include "core/config/Contexto.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/ThreadInterface.h"

#include <QtCore/QCoreApplication>
#include <chrono>
#include <thread>

TEsperaEventos::TEsperaEventos() = default;

TEsperaEventos::~TEsperaEventos() = default;

void TEsperaEventos::EntreTentativas()
{
    if (NaThreadInterface()) {
        // A caller that holds the busy token already guards its section; waiting for the
        // token here would wait for that caller, for ever.
        TProcUnic* token = ProcUnic();
        if (!guarda_ && (!token || token->Livre()))
            guarda_ = std::make_unique<TGuardaOperacao>();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void TEsperaEventos::Termina()
{
    guarda_.reset();
}
