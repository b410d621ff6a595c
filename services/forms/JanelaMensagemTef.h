#pragma once
// The non-modal window in which a TEF client leaves its result while the receipts print:
// four bold lines, "Informação", over every window of the till (out of any window manager's
// hands), taking no input, closed by its own timer.
#include "core/interfaces/ClassTef.h"

// Opens the window now (the opener the clients use once it is registered).
std::unique_ptr<IJanelaMensagemTef> AbreFormMensagemTef(const QStringList& rotulos, int intervaloMs,
                                                        std::function<void()> expira);
// Makes the TEF clients open this window; the program calls it once at start-up.
void RegistraJanelaMensagemTef();
