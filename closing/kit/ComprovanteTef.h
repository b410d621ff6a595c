#pragma once
// A TEF function's receipt printed outside a coupon: a pause first, so the client's result
// window can be read, then the printer; after a failure the operator chooses between
// trying again and giving up.
class ITemporizadorEspera;

// True once printed, false when the operator gave up. Without a timer there is no pause.
// With `bloqueiaEntrada` keyboard and mouse are blocked while the printer works, and
// released whatever happens.
bool ImprimeComprovanteTef(ITemporizadorEspera* espera, int pausaMs, bool bloqueiaEntrada);
