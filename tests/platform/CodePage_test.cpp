/*
 * Converts between QString and Windows-1252 bytes and checks both directions. ParaCp1252 throws
 * ErroCodePage on a character the code page lacks, while ParaCp1252Substituindo writes a "?" in
 * its place.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace plataforma;

TEST(CodePage, EveryByteRoundTrips)
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    const QString texto = DeCp1252(todos);
    // One character per byte, including the five that 1252 leaves undefined (0x81, 0x8D, 0x8F,
    // 0x90, 0x9D); if two bytes shared a character, the way back could not tell them apart.
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(ParaCp1252(texto), todos);
    EXPECT_EQ(ParaCp1252Substituindo(texto), todos);
}

TEST(CodePage, KnownCharacters)
{
    struct Caso {
        const char* nome;
        QString texto;
        QByteArray bytes;
    } casos[] = {
        {"euro", QStringLiteral("€"), "\x80"},
        {"cedilla", QStringLiteral("Ç"), "\xC7"},
        {"accents", QStringLiteral("DEMONSTRAÇÃO"), "DEMONSTRA\xC7\xC3O"},
        {"curly quote", QStringLiteral("“"), "\x93"},
        {"empty", QString(), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ParaCp1252(c.texto), c.bytes);
        EXPECT_EQ(DeCp1252(c.bytes), c.texto);
    }
}

TEST(CodePage, CharacterOutside1252)
{
    // Six UTF-16 units for five characters, so the replaced text has five bytes, not six.
    const QString texto = QStringLiteral("a✓b😀c");
    try {
        ParaCp1252(texto);
        FAIL() << "no error raised";
    } catch (const ErroCodePage& e) {
        const QString msg = QString::fromStdString(e.what());
        EXPECT_TRUE(msg.contains(QStringLiteral("✓")) && msg.contains(QStringLiteral("U+2713"))) << e.what();
    }
    // The log's conversion: one "?" per character, a surrogate pair included.
    EXPECT_EQ(ParaCp1252Substituindo(texto), QByteArray("a?b?c"));
}
