#pragma once
// What the device stand-ins share: their argument texts and each call's log entry.
#include "standins/simecf/ChamadaPeriferico.h"

#include <initializer_list>

namespace perifericos {

QJsonArray Argumentos(std::initializer_list<QJsonValue> valores);
QJsonValue Texto(const char* s);

} // namespace perifericos
