#include "data/firebird/SinalTermino.h"

#include "core/config/TerminoAplicacao.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QSocketNotifier>
#include <QtCore/QThread>

#include <ibase.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace sql {
namespace {

constexpr int kSegue = 0;    // the engine may shut down
constexpr int kSuspende = 1; // it must not

int canal[2] = {-1, -1}; // written by the signal handler, read by the main thread

// Only what is safe inside a signal handler: one byte into the pipe. A full pipe already
// holds a request, so a failed write loses nothing.
void AoSinal(int)
{
    const int erro = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t escrito = ::write(canal[1], &byte, 1);
    errno = erro;
}

// The engine's own handling of the signals would shut it down under a program that goes on
// running; it is refused should the engine ever see a signal again.
int RecusaDesligamento(const int motivo, const int, void*)
{
    return motivo == fb_shutrsn_signal ? kSuspende : kSegue;
}

// Watches the pipe from the main thread's event loop: bytes written before the loop runs
// wait in the pipe, so a signal that arrives early is not lost.
void VigiaCanal(QCoreApplication* app)
{
    auto* aviso = new QSocketNotifier(canal[0], QSocketNotifier::Read, app);
    QObject::connect(aviso, &QSocketNotifier::activated, app, [] {
        char bytes[16];
        while (::read(canal[0], bytes, sizeof bytes) > 0) {
        }
        TerminaAplicacao();
    });
}

void PreparaCanal()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || ::pipe2(canal, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    if (QThread::currentThread() == app->thread())
        VigiaCanal(app);
    else
        QMetaObject::invokeMethod(
            app, [app] { VigiaCanal(app); }, Qt::QueuedConnection);
    ISC_STATUS_ARRAY status{};
    fb_shutdown_callback(status, RecusaDesligamento, fb_shut_confirmation, nullptr);
}

} // namespace

void EntregaSinaisAoPrograma()
{
    static std::once_flag uma;
    std::call_once(uma, PreparaCanal);
    if (canal[1] < 0)
        return; // no application to end: the signals stay as they are
    // Taken again after every attach: the client installs its handlers when it first needs
    // them, and its handler would wake its own shutdown thread instead of the program.
    struct sigaction acao {};
    acao.sa_handler = AoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &acao, nullptr);
    ::sigaction(SIGINT, &acao, nullptr);
}

} // namespace sql
