#pragma once
// Fixture for the BEMAFI32 stand-in: loads build/lib/libBEMAFI32.so (or, for a maker built
// from the same adapter, its library) with dlopen and calls it through dlsym exactly as a
// driver does, over a fresh state file per test (named by
// SIMECF_ESTADO) with the printer's clock fixed, and a base folder of its own (VORPANE_HOME).
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace teste_bemafi {

inline const QDateTime kAgora(QDate(2026, 3, 10), QTime(10, 0, 0));

inline void* Biblioteca()
{
    static void* h = dlopen(VORPANE_PASTA_LIB "/libBEMAFI32.so", RTLD_NOW | RTLD_LOCAL);
    return h;
}

inline void* BibliotecaDaruma()
{
    static void* h = dlopen(VORPANE_PASTA_LIB "/libDaruma32.so", RTLD_NOW | RTLD_LOCAL);
    return h;
}

struct Status {
    int ack = 0, st1 = 0, st2 = 0;
};

class Bemafi32Teste : public ::testing::Test {
public:
    explicit Bemafi32Teste(void* biblioteca = Biblioteca()) : biblioteca(biblioteca) {}

    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        ASSERT_NE(biblioteca, nullptr) << dlerror();
        caminho = pasta.filePath(QStringLiteral("simecf.json"));
        qputenv(simecf::kVariavelEstado, QFile::encodeName(caminho));
        qputenv("VORPANE_HOME", QFile::encodeName(pasta.path()));
        Altera([](simecf::Estado& e) { e.relogio.fixo = kAgora; });
    }
    void TearDown() override
    {
        qunsetenv(simecf::kVariavelEstado);
        qunsetenv("VORPANE_HOME");
    }

    template <class... A> int Chama(const char* nome, A... args)
    {
        using Funcao = int (*)(A...);
        auto f = reinterpret_cast<Funcao>(dlsym(biblioteca, nome));
        if (!f) {
            ADD_FAILURE() << "sem a função " << nome;
            return -999;
        }
        return f(args...);
    }

    // A query with a reply buffer of n blanks plus the NUL, followed by guard bytes that
    // must stay untouched.
    QString Consulta(const char* nome, int n, int* codigo = nullptr)
    {
        QByteArray buffer(n, ' ');
        buffer.append('\0').append("GUARDA");
        const int c = Chama(nome, buffer.data());
        if (codigo)
            *codigo = c;
        else
            EXPECT_EQ(c, 1) << nome;
        EXPECT_EQ(buffer.mid(n + 1), QByteArray("GUARDA")) << nome << " escreveu além do buffer";
        return QString::fromLatin1(buffer.left(n).constData());
    }

    Status UltimoStatus()
    {
        Status s;
        EXPECT_EQ(Chama("Bematech_FI_RetornoImpressora", &s.ack, &s.st1, &s.st2), 1);
        return s;
    }

    simecf::Estado Estado() { return simecf::LeEstado(caminho); }
    void Altera(const std::function<void(simecf::Estado&)>& f) { simecf::AlteraEstado(f, caminho); }
    void Falha(const QString& comando, const QString& efeito, int pular = 0, int vezes = 1, int codigo = -1)
    {
        Altera([&](simecf::Estado& e) { e.falhas.append({comando, pular, vezes, efeito, codigo}); });
    }

    // A coupon with the given items (code, quantity x 1000, price in cents), left open.
    void AbreCupomComItens(const QList<std::pair<const char*, const char*>>& itens)
    {
        ASSERT_EQ(Chama("Bematech_FI_AbreCupom", ""), 1);
        for (const auto& [qtd, preco] : itens)
            ASSERT_EQ(Chama("Bematech_FI_VendeItem", "789", "PRODUTO", "01", "F", qtd, 2, preco, "$", "0"), 1);
    }

    // Sells one item of 10,00 and closes the coupon paid in cash.
    void CupomSimples()
    {
        AbreCupomComItens({{"1000", "1000"}});
        ASSERT_EQ(Chama("Bematech_FI_IniciaFechamentoCupom", "D", "$", "0"), 1);
        ASSERT_EQ(Chama("Bematech_FI_EfetuaFormaPagamento", "Dinheiro", "10,00"), 1);
        ASSERT_EQ(Chama("Bematech_FI_TerminaFechamentoCupom", "Obrigado"), 1);
    }

    void* biblioteca;
    QTemporaryDir pasta;
    QString caminho;
};

} // namespace teste_bemafi
