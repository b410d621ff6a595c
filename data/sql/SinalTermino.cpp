#include "data/sql/SinalTermino.h"

#include "core/TerminoAplicacao.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <ibase.h>
#include <mutex>

namespace sql {
namespace {

constexpr int kSegue = 0;   // the engine may shut down
constexpr int kSuspende = 1; // it must not

// Runs on the client's own shutdown thread, never inside the signal handler.
int ConfirmaDesligamento(const int motivo, const int, void*)
{
    if (motivo != fb_shutrsn_signal)
        return kSegue;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { TerminaAplicacao(); }, Qt::QueuedConnection);
    return kSuspende; // the engine stays up for the orderly end to close what is open
}

} // namespace

void EntregaSinaisAoPrograma()
{
    static std::once_flag uma;
    std::call_once(uma, [] {
        // A refusal only leaves the signals as the client handles them: nothing to stop for.
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, ConfirmaDesligamento, fb_shut_confirmation, nullptr);
    });
}

} // namespace sql
