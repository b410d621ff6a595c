#pragma once
// Little-endian integers at a position of a header or page read from a table or index file.
#include <QtCore/QByteArray>
#include <QtCore/QtEndian>

namespace dbf {

inline quint16 Le16(const QByteArray& b, int pos)
{
    return qFromLittleEndian<quint16>(b.constData() + pos);
}

inline quint32 Le32(const QByteArray& b, int pos)
{
    return qFromLittleEndian<quint32>(b.constData() + pos);
}

} // namespace dbf
