#pragma once
// SIGTERM and SIGINT reach the Firebird client before the program: once it is loaded it
// takes both signals and, left alone, shuts its engine down under a program that goes on
// running without a database. This hands the signal to the program's orderly end instead,
// which closes the sale, the item thread and the attachments in their order.

namespace sql {

// Installed once per process; safe to call after every attach.
void EntregaSinaisAoPrograma();

} // namespace sql
