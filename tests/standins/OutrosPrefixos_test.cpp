// The BEMAFI32 adapter built under another maker's prefix: the functions are exported and
// logged under that prefix only, over the same simulated printer.
#include "Bemafi32Teste.h"

#include "standins/simecf/RegistroChamadas.h"

namespace teste_bemafi {
namespace {

// The library's name goes between "lib" and ".so" and also names the test, so it may hold only
// letters, digits and underscores; the prefix goes straight before the function's name, its last
// underscore included.
struct Prefixado {
    const char* biblioteca;
    const char* prefixo;
};

class OutrosPrefixosTest : public Bemafi32Teste, public ::testing::WithParamInterface<Prefixado> {};

TEST_P(OutrosPrefixosTest, ExportaERegistraSoOPrefixoDoFabricante)
{
    // A QByteArray and not a char pointer, so that adding "AbreCupom" joins the two texts:
    // "Daruma_FI_" becomes "Daruma_FI_AbreCupom".
    const QByteArray prefixo = GetParam().prefixo;
    void* h = dlopen((QByteArray(VORPANE_PASTA_LIB "/lib") + GetParam().biblioteca + ".so").constData(),
                     RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    using AbreCupom = int (*)(const char*);
    const auto abre = reinterpret_cast<AbreCupom>(dlsym(h, prefixo + "AbreCupom"));
    ASSERT_NE(abre, nullptr);
    EXPECT_EQ(dlsym(h, "Bematech_FI_AbreCupom"), nullptr);
    // Taken before the call, so the coupon opened through abre must move the counter by exactly
    // one, whatever it started at.
    const int coo = Estado().coo;
    EXPECT_EQ(abre(""), 1);
    dlclose(h);
    EXPECT_EQ(Estado().coo, coo + 1);
    const QList<QJsonObject> chamadas = simecf::LeChamadas(caminho);
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas.at(0).value(QStringLiteral("funcao")).toString(), QString::fromLatin1(prefixo + "AbreCupom"));
}

INSTANTIATE_TEST_SUITE_P(Bemafi32, OutrosPrefixosTest, ::testing::Values(Prefixado{"Daruma32", "Daruma_FI_"}),
                         [](const auto& info) { return std::string(info.param.biblioteca); });

} // namespace
} // namespace teste_bemafi
