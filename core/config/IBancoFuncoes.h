#pragma once
// What the shared routines ask of the database interface: the last stored Z reduction
// of a printer (grand-total check) and whether the server database is usable now.
// The database interface implements it; tests give a fake.
#include "core/config/classDadosReducaoZ.h"

#include <QtCore/QString>
#include <memory>

class IBancoFuncoes {
public:
    virtual ~IBancoFuncoes() = default;
    // The latest stored reduction of that company, ECF number and serial; none when absent.
    virtual std::unique_ptr<TDadosReducaoZ> BuscaUltimaReducaoZ(const QString& empresa, const QString& maquina,
                                                                const QString& numSerie) = 0;
    virtual bool ServidorDisponivel() = 0;
};
