#pragma once
// The state file's format: JSON, read strictly. A missing field or a field of the wrong kind
// makes the whole state unreadable, so the printer stops instead of guessing. A file of an
// older format (its "versao" below kVersaoEstado) is the exception: the fields added since
// then take their defaults.
#include "standins/simecf/EstadoEcf.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <stdexcept>

namespace simecf {

class ErroEstado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QByteArray EstadoParaJson(const Estado& estado);
Estado EstadoDeJson(const QByteArray& json);      // raises ErroEstado
QJsonObject ObjetoDeJson(const QByteArray& json); // raises ErroEstado
QJsonObject EstadoParaObjeto(const Estado& estado);
Estado EstadoDeObjeto(QJsonObject raiz); // raises ErroEstado

// One document on one line (compact JSON, no line break inside), for the journal file. A
// line of an older format loads with the fields it lacks at their defaults.
QByteArray DocumentoParaLinha(const Documento& documento);
Documento DocumentoDeLinha(const QByteArray& linha, bool formatoAntigo); // raises ErroEstado

} // namespace simecf
