#pragma once
// Makes the TEF clients and the functions menu open the real TEF dialogs and the SiTef
// message window; the program calls it once at start-up.
void RegistraDialogosSiTef();
