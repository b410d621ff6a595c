#pragma once
// Keyboard and mouse block of the program while a device or TEF operation runs, and the
// run-time lookup of a function in a maker's library. The block covers this application
// only (never the whole machine), and the message dialog stays answerable through it.
#include <QtCore/QString>

void BloqueiaEntrada();
void LiberaEntrada();
bool EntradaBloqueada();

// Blocks the input for a scope (a printer command), released however the scope ends.
class TBloqueioEntrada {
public:
    TBloqueioEntrada() { BloqueiaEntrada(); }
    ~TBloqueioEntrada() { LiberaEntrada(); }
    TBloqueioEntrada(const TBloqueioEntrada&) = delete;
    TBloqueioEntrada& operator=(const TBloqueioEntrada&) = delete;
};

// Loads the library (the Windows name the settings give, "X.DLL") and looks the function
// up; True with its address when both were found. The library stays loaded for the rest
// of the run, as callers keep the address.
bool CarregaFuncaoDll(const QString& biblioteca, const QString& funcao, void*& endereco);
