#pragma once
// The last guard at the event loop's edge. An exception that no handler, slot or timer
// caught would end the till with a coupon open; here it is logged with its text, shown as
// an error, and the screen that registered a way back returns to a known state. Failures
// a step foresees are handled by that step: this is only for what nothing foresaw.
#include <exception>
#include <functional>

using RecuperacaoEventos = std::function<void()>;

// Installs the way back of the screen in use; returns the previous one (empty: none).
RecuperacaoEventos DefineRecuperacaoEventos(RecuperacaoEventos recuperacao);

// Handles one escaped exception. Never raises: it runs where nothing above it catches.
void TrataExcecaoNaoPrevista(std::exception_ptr excecao);
