#pragma once
// The services of the user-interface thread (busy token, input block, message dialog) are
// not locks between threads: a call from another thread is a programming error that would
// corrupt them silently, so it stops the program at once.
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

inline bool NaThreadInterface()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

inline void ExigeThreadInterface(const char* servico)
{
    if (!NaThreadInterface())
        qFatal("%s used outside the user-interface thread", servico);
}
