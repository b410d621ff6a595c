#pragma once
// The printer families whose drivers are not built yet. Each class exists by its name so
// the printer factory can choose it; until its driver replaces it here, CarregaDll loads the
// family's maker library and always raises: the Windows text when a library is missing,
// otherwise that the driver is not available. A till configured for a real printer thus
// stops at start-up and never sells on the demonstration bodies it inherits.
#include "core/interfaces/classZuvImp.h"

#include <QtCore/QStringList>

class TImpressoraPendente : public TZuvImp {
public:
    void CarregaDll() override;
    const QStringList& Bibliotecas() const { return bibliotecas_; }

protected:
    // `bibliotecas`: the maker's libraries in load order, as the family names them.
    TImpressoraPendente(const char* classe, QStringList bibliotecas);

private:
    const char* classe_;
    QStringList bibliotecas_;
};

#define VORPANE_IMPRESSORA_PENDENTE(Classe, Base, ...)                                             \
    class Classe : public Base {                                                                   \
    public:                                                                                        \
        Classe() : Base(#Classe, QStringList{__VA_ARGS__}) {}                                     \
                                                                                                   \
    protected:                                                                                     \
        Classe(const char* classe, QStringList bibliotecas) : Base(classe, std::move(bibliotecas)) {} \
    };

VORPANE_IMPRESSORA_PENDENTE(TElgin, TImpressoraPendente, QStringLiteral("DLLG2.DLL"), QStringLiteral("elgin.dll"))

#undef VORPANE_IMPRESSORA_PENDENTE
