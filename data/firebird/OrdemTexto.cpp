#include "data/firebird/OrdemTexto.h"

#include "platform/CodePage.h"

#include <algorithm>

namespace sql {

namespace {

// Below U+0100 a character read from the database is its own byte (the five bytes the code
// page leaves undefined come back as the C1 control of that number); above, the code page
// has its own byte for it.
int Byte(QChar c)
{
    if (c.unicode() < 0x100)
        return c.unicode();
    return static_cast<unsigned char>(plataforma::ParaCp1252Substituindo(QString(c)).at(0));
}

} // namespace

int ComparaTextoWin1252(const QString& a, const QString& b)
{
    const qsizetype comum = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < comum; ++i)
        if (a[i] != b[i])
            if (const int diferenca = Byte(a[i]) - Byte(b[i]))
                return diferenca;
    const bool aMaior = a.size() > b.size();
    const QString& resto = aMaior ? a : b;
    for (qsizetype i = comum; i < resto.size(); ++i)
        if (resto[i] != u' ') {
            const int diferenca = Byte(resto[i]) - ' ';
            return aMaior ? diferenca : -diferenca;
        }
    return 0;
}

} // namespace sql
