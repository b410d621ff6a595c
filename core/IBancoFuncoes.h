#pragma once
// What the shared routines ask of the database interface: the last stored Z reduction
// of a printer (grand-total check) and whether the server database is usable now.
// The database interface implements it; tests give a fake.
#include "core/IImpressoraFuncoes.h"

class IBancoFuncoes {
public:
    virtual ~IBancoFuncoes() = default;
    // The latest stored reduction of that company, ECF number and serial; none when absent.
    virtual std::optional<TReducaoZGT> UltimaReducaoZGravada(const QString& empresa, const QString& maquina,
                                                             const QString& numeroSerie) = 0;
    virtual bool ServidorDisponivel() = 0;
};
