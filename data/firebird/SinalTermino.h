#pragma once
// SIGTERM and SIGINT end the program by its orderly path, which closes the sale, the item
// thread and the attachments in their order. Once loaded, the Firebird client takes both
// signals and wakes its own shutdown thread, which would shut the engine down under a program
// that goes on running; handing the request on from that thread raced with the program's own
// end. The program therefore takes the signals itself: the handler writes one byte into a
// pipe that the main thread's event loop watches, and the engine's shutdown on a signal
// stays refused.

namespace sql {

// Installed once per process (the signal handlers are taken again on every call, after the
// client installed its own); safe to call after every attach.
void EntregaSinaisAoPrograma();

} // namespace sql
