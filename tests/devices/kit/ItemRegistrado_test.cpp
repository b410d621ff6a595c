// The shared check of an item whose reply was lost: only a grand total actually read, and
// above the stored one, says the printer registered it.
#include "devices/kit/ItemRegistrado.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    // Also becomes the test's name through the lambda below, so it must be unique and hold only
    // letters and digits.
    const char* nome;
    // Empty when no grand total was stored; with nothing to compare against, even a valid reading
    // proves nothing.
    std::optional<QString> guardado;
    LeituraGT atual;
    bool registrado;
};

class ItemRegistradoTest : public ::testing::TestWithParam<Caso> {};

TEST_P(ItemRegistradoTest, SoUmGTLidoEMaiorDizQueSim)
{
    EXPECT_EQ(ItemRegistrado(GetParam().guardado, GetParam().atual), GetParam().registrado);
}

// Eighteen digits with two implied decimals, so this is 123,45. "MesmoValorOutraForma" gives the
// same amount with a comma and must not count as growth: values are compared, not texts.
const QString kGuardado = QStringLiteral("000000000000012345");

// The one true case grows from 123,45 to 130,45. A failed call, zeros, letters and blanks all
// answer false.
INSTANTIATE_TEST_SUITE_P(
    Kit, ItemRegistradoTest,
    ::testing::Values(Caso{"Cresceu", kGuardado, {true, QStringLiteral("000000000000013045")}, true},
                      Caso{"MesmoValorOutraForma", kGuardado, {true, QStringLiteral("123,45")}, false},
                      Caso{"Igual", kGuardado, {true, kGuardado}, false},
                      Caso{"SemGuardado", std::nullopt, {true, QStringLiteral("000000000000013045")}, false},
                      Caso{"ChamadaFalhouEmBranco", kGuardado, {false, QString()}, false},
                      Caso{"ChamadaFalhouComZeros", kGuardado, {false, QStringLiteral("000000000000000000")}, false},
                      Caso{"ZerosComoSeLidos", kGuardado, {true, QStringLiteral("000000000000000000")}, false},
                      Caso{"NaoNumerico", kGuardado, {true, QStringLiteral("AAAAAAAAAAAAABCDEF")}, false},
                      Caso{"Vazio", kGuardado, {true, QStringLiteral("   ")}, false}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
