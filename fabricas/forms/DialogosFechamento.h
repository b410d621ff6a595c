#pragma once
// Registers every dialog of the closing's rooms (login and functions menu, cash operations,
// the closing screen, payments, receivables, searches, imports) with the dialog seams.
void RegistraDialogosFechamento();
