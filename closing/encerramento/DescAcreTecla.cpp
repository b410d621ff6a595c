/*
 * Works out the discount field's next text from one key; the order of the tests matters, as Enter
 * must pass before the percent sign turns keys into erasures.
 */
#include "closing/encerramento/DescAcreTecla.h"

namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kEnter = 13;

} // namespace

QString AplicaTeclaDescAcre(const QString& texto, QChar tecla)
{
    if (tecla.unicode() == kEnter)
        return texto;
    // With "5%", typing 3 gives "5"; an empty text stays empty.
    if (texto.contains(QLatin1Char('%')) || tecla.unicode() == kBackspace)
        return texto.left(texto.size() - 1);
    if (tecla.isDigit() || tecla == QLatin1Char(',') || tecla.unicode() == u' ')
        return texto + tecla;
    if (tecla.unicode() < u' ')
        return texto;
    return texto + QLatin1Char('%');
}
