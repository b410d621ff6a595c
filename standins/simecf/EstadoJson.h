#pragma once
// The state file's format: JSON, read strictly. A missing field or a field of the wrong kind
// makes the whole state unreadable, so the printer stops instead of guessing. A file of an
// older format (its "versao" below kVersaoEstado) is the exception: the fields added since
// then take their defaults.
#include "standins/simecf/EstadoEcf.h"

#include <QtCore/QByteArray>
#include <stdexcept>

namespace simecf {

class ErroEstado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QByteArray EstadoParaJson(const Estado& estado);
Estado EstadoDeJson(const QByteArray& json); // raises ErroEstado

} // namespace simecf
