#pragma once
// Fixture for the SWECF stand-in: loads build/lib/libSWECF.so with dlopen and exchanges
// command frames through its ordinal entries exactly as the driver does, over a fresh state
// file per test with the printer's clock fixed.
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/RegistroChamadas.h"

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace teste_swecf {

inline const QDateTime kAgora(QDate(2026, 3, 10), QTime(10, 0, 0));

inline void* Biblioteca()
{
    static void* h = dlopen(VORPANE_PASTA_LIB "/libSWECF.so", RTLD_NOW | RTLD_LOCAL);
    return h;
}

class SwecfTeste : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        ASSERT_NE(Biblioteca(), nullptr) << dlerror();
        caminho = pasta.filePath(QStringLiteral("simecf.json"));
        qputenv(simecf::kVariavelEstado, QFile::encodeName(caminho));
        qputenv("VORPANE_HOME", QFile::encodeName(pasta.path()));
        Altera([](simecf::Estado& e) { e.relogio.fixo = kAgora; });
        envia_ = reinterpret_cast<int (*)(const char*)>(dlsym(Biblioteca(), "SWECF_3"));
        le_ = reinterpret_cast<int (*)(char*, int)>(dlsym(Biblioteca(), "SWECF_4"));
        ASSERT_TRUE(envia_ && le_);
    }
    void TearDown() override
    {
        qunsetenv(simecf::kVariavelEstado);
        qunsetenv("VORPANE_HOME");
    }

    // Sends ESC + `comando` (from its period on, "}" included) and answers the reply.
    QString Troca(const QByteArray& comando)
    {
        envia_((QByteArray("\x1b") + comando).constData());
        return Le();
    }
    // The reply as the driver reads it: a 512-byte buffer plus its NUL, guard bytes after.
    QString Le()
    {
        QByteArray buffer(513, 'x');
        buffer.append("GUARDA");
        EXPECT_EQ(le_(buffer.data(), 512), 1);
        EXPECT_EQ(buffer.mid(513), QByteArray("GUARDA")) << "escreveu além do buffer";
        return QString::fromLatin1(buffer.constData());
    }
    // A field of a reply by its 1-based positions.
    static QString Posicao(const QString& resposta, int de, int ate) { return resposta.mid(de - 1, ate - de + 1); }

    // An item of 1 x 10,00 at rate 01.
    static QByteArray Item(const char* codigo = "0000000000001", const char* total = "000000001000")
    {
        return QByteArray(".01") + codigo + "0001000" + "000001000" + total
               + QByteArray("^PRODUTO").leftJustified(24, ' ') + "T01}";
    }
    void CupomComUmItem()
    {
        ASSERT_EQ(Troca(".17}"), QStringLiteral(".+}"));
        ASSERT_EQ(Troca(Item()), QStringLiteral(".+}"));
    }

    simecf::Estado Estado() { return simecf::LeEstado(caminho); }
    void Altera(const std::function<void(simecf::Estado&)>& f) { simecf::AlteraEstado(f, caminho); }
    void Falha(const QString& comando, const QString& efeito, int codigo = -1, int vezes = 1)
    {
        Altera([&](simecf::Estado& e) { e.falhas.append({comando, 0, vezes, efeito, codigo}); });
    }
    QStringList Comandos()
    {
        QStringList nomes;
        for (const QJsonObject& c : simecf::LeChamadas(caminho))
            nomes << c.value(QStringLiteral("funcao")).toString();
        return nomes;
    }

    QTemporaryDir pasta;
    QString caminho;

private:
    int (*envia_)(const char*) = nullptr;
    int (*le_)(char*, int) = nullptr;
};

} // namespace teste_swecf
