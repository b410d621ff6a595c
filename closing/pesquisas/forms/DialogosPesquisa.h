#pragma once
// Registers the searches, the grade choice, the price check and the serial dialog on the
// openings that wait for them.
void RegistraDialogosPesquisa();
