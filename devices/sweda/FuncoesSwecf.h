#pragma once
// SWECF.DLL: the Sweda library, whose four entries are known only by ordinal. Each member
// is bound to the name the library exports for its ordinal; a library without one of them
// loads with that entry empty, and calling it shows the kit's missing-function message.
#include "devices/kit/FuncoesBiblioteca.h"

class TFuncoesSwecf : public TTabelaBiblioteca {
public:
    TFuncoesSwecf() : TTabelaBiblioteca(QStringLiteral("SWECF.DLL"))
    {
        DefineApelido(QStringLiteral("SwedaAbrePorta"), "SWECF_1");
        DefineApelido(QStringLiteral("SwedaFechaPorta"), "SWECF_2");
        DefineApelido(QStringLiteral("SwedaEnvia"), "SWECF_3");
        DefineApelido(QStringLiteral("SwedaLe"), "SWECF_4");
    }

    // (port number, 10, 0, 0); its answer tells nothing.
    TFuncaoBiblioteca<int(int, int, int, int)> SwedaAbrePorta{this, "SwedaAbrePorta"};
    TFuncaoBiblioteca<int()> SwedaFechaPorta{this, "SwedaFechaPorta"};
    // One null-terminated command frame.
    TFuncaoBiblioteca<int(const char*)> SwedaEnvia{this, "SwedaEnvia"};
    // The reply of the last command into (buffer, 512): at most 512 characters and a NUL.
    TFuncaoBiblioteca<int(char*, int)> SwedaLe{this, "SwedaLe"};
};
