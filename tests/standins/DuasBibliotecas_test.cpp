// Two stand-in libraries loaded side by side in one process, each with its own copy of the
// simulated printer, drive the same state file: the file lock, not a process-local one,
// keeps their updates apart.
#include "Bemafi32Teste.h"

#include <QtCore/QFile>
#include <thread>

namespace teste_bemafi {
namespace {

using VendeItem = int (*)(const char*, const char*, const char*, const char*, const char*, int, const char*,
                          const char*, const char*);

using DuasBibliotecasTest = Bemafi32Teste;

TEST_F(DuasBibliotecasTest, NoMesmoProcessoNaoPerdemAtualizacao)
{
    // A copy under another path is another file to the loader, so it is loaded a second time.
    const QString copia = pasta.filePath(QStringLiteral("libBEMAFI32.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORPANE_PASTA_LIB "/libBEMAFI32.so"), copia));
    void* outra = dlopen(QFile::encodeName(copia).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(outra, nullptr) << dlerror();
    const auto primeira = reinterpret_cast<VendeItem>(dlsym(Biblioteca(), "Bematech_FI_VendeItem"));
    const auto segunda = reinterpret_cast<VendeItem>(dlsym(outra, "Bematech_FI_VendeItem"));
    ASSERT_TRUE(primeira && segunda);
    ASSERT_NE(reinterpret_cast<void*>(primeira), reinterpret_cast<void*>(segunda)) << "duas cópias carregadas";

    ASSERT_EQ(Chama("Bematech_FI_AbreCupom", ""), 1);
    const qint64 gt = Estado().grandeTotal;
    constexpr int kPorBiblioteca = 15;
    auto vende = [](VendeItem f) {
        for (int i = 0; i < kPorBiblioteca; ++i)
            EXPECT_EQ(f("1", "ITEM", "01", "I", "1000", 2, "100", "$", "0"), 1);
    };
    std::thread a(vende, primeira), b(vende, segunda);
    a.join();
    b.join();
    dlclose(outra);
    const simecf::Estado e = Estado();
    ASSERT_TRUE(e.cupom.has_value());
    EXPECT_EQ(e.cupom->itens.size(), 2 * kPorBiblioteca);
    EXPECT_EQ(e.grandeTotal, gt + 2 * kPorBiblioteca * 100);
}

} // namespace
} // namespace teste_bemafi
