/*
 * Builds the JSON argument list of a device call, keeping a null text apart from an empty one.
 */
#include "standins/perifericos/ChamadaPerifericos.h"

namespace perifericos {

QJsonArray Argumentos(std::initializer_list<QJsonValue> valores)
{
    QJsonArray a;
    for (const QJsonValue& v : valores)
        a.append(v);
    return a;
}

QJsonValue Texto(const char* s)
{
    return s ? QJsonValue(simecf::TextoArgumento(s)) : QJsonValue();
}

} // namespace perifericos
