// Child process for the single-instance test: takes the lock named on the command line,
// says "pronta" and waits to be killed (bounded, so a lost test run cannot leave it behind).
#include "platform/SingleInstance.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    plataforma::InstanciaUnica trava(QString::fromLocal8Bit(argv[1]));
    if (!trava.Adquire()) {
        std::puts("ocupada");
        return 1;
    }
    std::puts("pronta");
    std::fflush(stdout);
    QThread::sleep(60);
    return 0;
}
