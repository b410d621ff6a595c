#pragma once
// The X server's clock, the one that stamps every key it sends. A zero-length append to a
// property of one of our windows makes the server answer with a PropertyNotify carrying its
// time when it handled the request; every key it sent the program before that answer is
// stamped at that time or earlier, and lies ahead of the answer in the connection.
#include <cstdint>
#include <functional>

class QWindow;

// Whether the program's windows are on an X server.
bool NoServidorX();

// Asks the server's time on `janela`; `pronta` runs on the user-interface thread with it once
// the answer is read (never, when the window goes first). False, with no call, when the
// program is not on an X server.
bool PedeHoraServidorX(QWindow* janela, std::function<void(uint32_t)> pronta);

// Whether a key stamped `tecla` came after the server time `marco`. The clock counts
// milliseconds in 32 bits and wraps every 49 days: the nearer way round decides.
inline bool DepoisDaHoraX(uint32_t tecla, uint32_t marco)
{
    return static_cast<int32_t>(tecla - marco) > 0;
}
