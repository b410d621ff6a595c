#pragma once
// Registers the cash operations (withdrawal, supply, the day's opening) and the shift
// choice with the dialog seams.
void RegistraDialogosCaixa();
