/*
 * Checks the number texts a driver sends to a maker's library and the digit-only replies it reads
 * back. One table of values is formatted first under the C locale and then under a Brazilian one,
 * since a decimal comma in the process must not change the result. The second test covers replies
 * whose decimal point is implied, through both the function that reports failure and the one that
 * throws.
 */
#include "devices/kit/ValoresDriver.h"

#include "core/config/FuncoesNumeros.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Switches the process to a Brazilian locale (decimal comma) for its lifetime. Where the
// system lacks one, it is compiled from the system's locale sources into a folder of our own.
class LocaleBrasil {
public:
    // A null locale only asks for the current one. The answer is copied into a string because a
    // later setlocale may overwrite the returned text.
    LocaleBrasil() : anterior_(std::setlocale(LC_ALL, nullptr))
    {
        // Compiling is tried only when the system has no such locale; the second setlocale can
        // then find it through LOCPATH.
        if (!std::setlocale(LC_ALL, "pt_BR.UTF-8") && Compila())
            std::setlocale(LC_ALL, "pt_BR.UTF-8");
    }
    ~LocaleBrasil() { std::setlocale(LC_ALL, anterior_.c_str()); }
    // Looks at the decimal point in force, so it is false when neither attempt above worked.
    bool Ativo() const { return std::localeconv()->decimal_point[0] == ','; }

private:
    static bool Compila()
    {
        // Static because LOCPATH goes on pointing here after the object is gone; the folder lasts
        // until the process ends.
        static QTemporaryDir pasta;
        // A negative result means localedef could not be started or crashed.
        const int rc = QProcess::execute(QStringLiteral("localedef"),
                                         {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"),
                                          QStringLiteral("UTF-8"), pasta.filePath(QStringLiteral("pt_BR.UTF-8"))});
        // localedef warns (exit 1) on harmless points of the sources and still writes the locale.
        if (rc < 0 || rc > 1)
            return false;
        setenv("LOCPATH", pasta.path().toLocal8Bit().constData(), 1);
        return true;
    }
    std::string anterior_;
};

struct CasoValor {
    const char* nome;
    double valor;
    int casas; // -1: the "0.00" amount
    const char* esperado;
};

// Many of these decimals have no exact binary form: 0.29 * 100 gives 28.999999999999996, so
// cutting off instead of rounding would send 28. 0.125 is exact, so its scaled 12.5 is a true half
// and must go up to 13.
const CasoValor kValores[] = {
    {"amount whole", 150.0, -1, "150,00"},
    {"amount without thousands separator", 1234.5, -1, "1234,50"},
    {"amount exact half rounds away from zero", 0.125, -1, "0,13"},
    {"amount cents", 0.29, -1, "0,29"},
    {"amount negative", -1.5, -1, "-1,50"},
    {"discount cents 0,29", 0.29, 2, "29"},
    {"quantity 2,99 x 1000", 2.99, 3, "2990"},
    {"quantity 0,001 x 1000", 0.001, 3, "1"},
    {"price 1,15 x 100", 1.15, 2, "115"},
    {"price 4,355 x 1000", 4.355, 3, "4355"},
    {"exact half 0,125 x 100 rounds away from zero", 0.125, 2, "13"},
    {"zero", 0.0, 2, "0"},
};

void ConfereValores(const char* locale)
{
    for (const CasoValor& c : kValores) {
        const QString obtido = c.casas < 0 ? TextoValorDriver(c.valor) : TextoEscaladoDriver(c.valor, c.casas);
        EXPECT_EQ(obtido, QString::fromLatin1(c.esperado)) << c.nome << " under " << locale;
    }
}

} // namespace

TEST(ValoresDriver, SameTextsUnderTheCAndTheBrazilianLocale)
{
    const std::string anterior = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    ConfereValores("C");
    // Restored before LocaleBrasil is built, so that it records the original locale and not "C".
    std::setlocale(LC_ALL, anterior.c_str());

    LocaleBrasil brasil;
    // Skipping returns from the test here; the C half has already been checked.
    if (!brasil.Ativo())
        GTEST_SKIP() << "no pt_BR locale on this machine and localedef could not make one";
    ConfereValores("pt_BR");
}

TEST(ValoresDriver, ImpliedDecimalDigitsParseByOneRuleOrFail)
{
    struct Caso {
        const char* nome;
        const char* texto;
        // The digits are read as an integer and divided by ten to this power: "  0150  " with 2
        // gives 1.50, and "5" with 3 gives 0.005.
        int casas;
        bool ok;
        double valor;
    } casos[] = {
        {"grand total 18 digits", "000000000001234567", 2, true, 12345.67},
        {"blanks around", "  0150  ", 2, true, 1.50},
        {"fewer digits than places", "5", 3, true, 0.005},
        {"no places", "0042", 0, true, 42.0},
        {"empty reply", "", 2, false, 0},
        {"blank reply", "      ", 2, false, 0},
        {"decimal comma inside", "12,34", 2, false, 0},
        {"sign", "-1234", 2, false, 0},
        {"letters", "00A123", 2, false, 0},
        {"too long for an integer", "1234567890123456789", 2, false, 0},
    };
    for (const Caso& c : casos) {
        double valor = -1;
        const bool ok = TentaLeDecimaisImplicitos(QString::fromLatin1(c.texto), c.casas, valor);
        EXPECT_EQ(ok, c.ok) << c.nome;
        // The value is compared only on success. Wherever the first function answers false, the
        // throwing one must raise ErroConversao.
        if (c.ok)
            EXPECT_DOUBLE_EQ(valor, c.valor) << c.nome;
        else
            EXPECT_THROW(LeDecimaisImplicitos(QString::fromLatin1(c.texto), c.casas), ErroConversao) << c.nome;
    }
}
