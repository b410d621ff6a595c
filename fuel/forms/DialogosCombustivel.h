#pragma once
// Registers the fuel station's dialogs on the waiting room's openings.
void RegistraDialogosCombustivel();
