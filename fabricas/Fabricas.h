#pragma once
// Fills the registries behind the controller's factories with every concrete database
// back end, printer driver and TEF client. This is the only unit that sees them all; the
// program calls it once at start-up, before the factories are used.
void RegistraFabricas();
