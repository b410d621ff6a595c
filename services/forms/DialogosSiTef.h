#pragma once
// Makes the SiTef client open the real dialogs and message window; the program calls it
// once at start-up.
void RegistraDialogosSiTef();
