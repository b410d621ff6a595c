/*
 * Runs WinIniFile against real files in a temporary folder and checks both the values it returns
 * and the exact bytes it leaves on disk. Each test works on its own path: most put raw bytes there
 * with Escreve, act through one or more WinIniFile objects and compare the file read by Le. The
 * larger tests share one Windows-1252 sample, so a change to it moves the expected values of
 * several tests at once. Reads, writes, refused or failed writes and the reload count are covered
 * separately. The reload counter is static, so it is compared by difference.
 */
#include "platform/WinIniFile.h"

#include "harness/ArquivoBytes.h"
#include "platform/CodePage.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace plataforma;

namespace {

// GoogleTest builds a new fixture for every test, so each starts with an empty folder and no
// Teste.Ini until it writes one. QTemporaryDir deletes the folder with its contents when the
// fixture goes.
class IniTemp : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Initialised from dir, so it must stay declared after it: members are built in declaration
    // order.
    QString caminho = dir.path() + QStringLiteral("/Teste.Ini");
};

// 1252 on disk, CRLF, comments, a duplicate key and a duplicate section.
const QByteArray amostra = ParaCp1252(QStringLiteral("; Configuração da loja\r\n"
                                                     "[Geral]\r\n"
                                                     "Nome = \"Loja Ágil\"  \r\n"
                                                     "nome=segunda\r\n"
                                                     "Apostrofos='x y'\r\n"
                                                     "Meia=\"abc\r\n"
                                                     "Aspas1=\"\r\n"
                                                     "Vazio=\r\n"
                                                     "  Espaco  =   valor com espaço   \r\n"
                                                     "Hexa=$1F\r\n"
                                                     "HexaX=0x10\r\n"
                                                     "HexaCheio=$FFFFFFFF\r\n"
                                                     "Neg=-5\r\n"
                                                     "Lixo=12abc\r\n"
                                                     "Grande=99999999999\r\n"
                                                     "SemIgual\r\n"
                                                     "\r\n"
                                                     "[Acentuação]\r\n"
                                                     "Chave=ÇÃO\r\n"
                                                     "[GERAL]\r\n"
                                                     "Nome=terceira\r\n"
                                                     "SoNaSegunda=1\r\n"));

} // namespace

TEST_F(IniTemp, ReadsStringsAsWindows)
{
    Escreve(caminho, amostra);
    const WinIniFile ini(caminho);
    // The fallback text "<padrão>" doubles as the mark for "no such entry", so no real value in
    // the sample may equal it.
    struct Caso {
        const char* nome;
        QString secao, chave, esperado;
    } casos[] = {
        {"names ignore case, first duplicate wins", QStringLiteral("geral"), QStringLiteral("NOME"),
         QStringLiteral("Loja Ágil")},
        {"single quotes stripped", QStringLiteral("Geral"), QStringLiteral("Apostrofos"), QStringLiteral("x y")},
        {"unmatched quote kept", QStringLiteral("Geral"), QStringLiteral("Meia"), QStringLiteral("\"abc")},
        {"lone quote kept", QStringLiteral("Geral"), QStringLiteral("Aspas1"), QStringLiteral("\"")},
        {"empty value", QStringLiteral("Geral"), QStringLiteral("Vazio"), QString()},
        {"blanks around name and value", QStringLiteral("Geral"), QStringLiteral("espaco"),
         QStringLiteral("valor com espaço")},
        {"accented names ignore case", QStringLiteral("ACENTUAÇÃO"), QStringLiteral("chave"), QStringLiteral("ÇÃO")},
        {"line without = is no entry", QStringLiteral("Geral"), QStringLiteral("SemIgual"), QStringLiteral("<padrão>")},
        {"missing key", QStringLiteral("Geral"), QStringLiteral("Falta"), QStringLiteral("<padrão>")},
        {"repeated section is not read", QStringLiteral("Geral"), QStringLiteral("SoNaSegunda"),
         QStringLiteral("<padrão>")},
        {"missing section", QStringLiteral("Falta"), QStringLiteral("Nome"), QStringLiteral("<padrão>")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ini.ReadString(c.secao, c.chave, QStringLiteral("<padrão>")), c.esperado);
        // Existence is derived from the expected text. Vazio expects an empty string, which
        // differs from the fallback, so the key must exist; SemIgual expects the fallback, so it
        // must not.
        EXPECT_EQ(ini.ValueExists(c.secao, c.chave), c.esperado != QStringLiteral("<padrão>"));
    }
    // Lookups ignore case, but listings give the spelling found in the file. The later [GERAL]
    // adds no second name.
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Geral"), QStringLiteral("Acentuação")}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("ACENTUAÇÃO")), QStringList{QStringLiteral("Chave")});
    // The second "nome" and the line without "=" are left out, and Espaco comes back without its
    // leading blanks; the rest keep file order.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("geral")).join(u','),
              QStringLiteral("Nome,Apostrofos,Meia,Aspas1,Vazio,Espaco,Hexa,HexaX,HexaCheio,Neg,Lixo,Grande"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("geral")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Falta")));
}

TEST_F(IniTemp, ReadsIntegersAsWindows)
{
    Escreve(caminho, amostra);
    const WinIniFile ini(caminho);
    // The fallback 77 matches no number in the sample, so getting it proves the text was refused.
    // $1F is 1*16+15 = 31, and $FFFFFFFF fills all 32 bits and reads as -1. 12abc gives 77 rather
    // than 12: a partly numeric text is refused whole. 99999999999 does not fit an int and also
    // falls back.
    struct Caso {
        const char* chave;
        int esperado;
    } casos[] = {
        {"Hexa", 31},   {"HexaX", 16}, {"HexaCheio", -1}, {"Neg", -5},  {"Lixo", 77},
        {"Grande", 77}, {"Vazio", 77}, {"Falta", 77},     {"Nome", 77},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chave);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Geral"), QString::fromLatin1(c.chave), 77), c.esperado);
    }
}

TEST_F(IniTemp, WritesKeepEveryOtherByte)
{
    Escreve(caminho, amostra);
    WinIniFile ini(caminho);
    // The section and key are given in another case than on disk; the line must keep the file's
    // spelling "Hexa" and change only after the "=".
    ini.WriteString(QStringLiteral("geral"), QStringLiteral("HEXA"), QStringLiteral("$20"));
    ini.WriteString(QStringLiteral("Acentuação"), QStringLiteral("Nova"), QStringLiteral("Não"));
    ini.WriteInteger(QStringLiteral("Outra"), QStringLiteral("N"), 7);
    // Both duplicates in the first section must go. Removing just the first would bring "segunda"
    // to light as the value of Nome.
    ini.DeleteKey(QStringLiteral("GERAL"), QStringLiteral("nome"));

    QByteArray esperado = amostra;
    esperado.replace("Hexa=$1F\r\n", "Hexa=$20\r\n");
    // The new key lands at the end of its own section, before [GERAL], encoded as 1252 (ã is E3).
    // A hex escape in a C++ literal takes every hex digit after it; these work because O and o are
    // not hex digits.
    esperado.replace("Chave=\xC7\xC3O\r\n", "Chave=\xC7\xC3O\r\nNova=N\xE3o\r\n");
    esperado.replace("Nome = \"Loja \xC1gil\"  \r\nnome=segunda\r\n", "");
    // A new section goes to the end of the file, set off by a blank line.
    esperado += "\r\n[Outra]\r\nN=7\r\n";
    EXPECT_EQ(Le(caminho), esperado);
    // Only the first section of a name counts, so the repeated one's entry stays hidden.
    EXPECT_EQ(WinIniFile(caminho).ReadString(QStringLiteral("Geral"), QStringLiteral("Nome"), QStringLiteral("d")),
              QStringLiteral("d"));
    // The object that wrote must also read its own change: $20 is 32.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Geral"), QStringLiteral("Hexa"), 0), 32);
}

TEST_F(IniTemp, ReadsSeeChangesMadeByOthers)
{
    Escreve(caminho, "[A]\nk=1\n");
    const WinIniFile leitor(caminho);
    EXPECT_EQ(leitor.ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 0), 1);
    // A second object writes while leitor has already read k, so leitor may not go on answering
    // from what it first saw.
    WinIniFile(caminho).WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 2);
    EXPECT_EQ(leitor.ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 0), 2);
    EXPECT_EQ(Le(caminho), QByteArray("[A]\nk=2\n")); // LF files stay LF
}

TEST_F(IniTemp, NewFileIsWrittenWithCrlf)
{
    WinIniFile ini(caminho);
    // Reading a file that does not exist gives the fallback and raises nothing.
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("€"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("j"), QStringLiteral("2"));
    // The euro sign is the single byte 80 in 1252. The first section of a new file gets no blank
    // line before it.
    EXPECT_EQ(Le(caminho), QByteArray("[A]\r\nk=\x80\r\nj=2\r\n"));
    // Settings the till creates may hold a password or the grand total: owner only.
    EXPECT_FALSE(QFile::permissions(caminho) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // A file another program left readable by all (a copy, a script) is narrowed to its
    // owner at the till's first write; what the owner had stays.
    Escreve(caminho + QStringLiteral(".outro"), "[A]\r\n");
    QFile::setPermissions(caminho + QStringLiteral(".outro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                  | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    WinIniFile(caminho + QStringLiteral(".outro")).WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 1);
    // Qt also reports the current user's own rights as the User flags; they are masked out so that
    // only owner, group and other are compared.
    EXPECT_EQ(QFile::permissions(caminho + QStringLiteral(".outro"))
                  & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(IniTemp, WriteThroughLinkKeepsTheLink)
{
    Escreve(caminho, "[A]\r\nk=1\r\n");
    const QString link = dir.path() + QStringLiteral("/Link.Ini");
    ASSERT_TRUE(QFile::link(caminho, link));
    WinIniFile(link).WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 2);
    // Both checks are needed: replacing the link itself by a regular file would leave the target
    // at k=1.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Le(caminho), QByteArray("[A]\r\nk=2\r\n"));
}

TEST_F(IniTemp, FailedWriteRaisesAndKeepsOldFile)
{
    const QString pasta = dir.path() + QStringLiteral("/cfg");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString arquivo = pasta + QStringLiteral("/Teste.Ini");
    Escreve(arquivo, amostra);
    WinIniFile ini(arquivo);
    // Reads once before the failure, so the last check can show that the refused value 1 did not
    // replace 31 in this object.
    ASSERT_EQ(ini.ReadInteger(QStringLiteral("Geral"), QStringLiteral("Hexa"), 0), 31);

    // Tests run as root, so permissions cannot make the folder unwritable: put a file in its place.
    ASSERT_TRUE(QDir().rename(pasta, pasta + QStringLiteral(".real")));
    // With a plain file named cfg, no path below it can be opened or created. It must be removed
    // before the real folder can take its name back.
    Escreve(pasta, "not a folder");
    EXPECT_THROW(ini.WriteString(QStringLiteral("Geral"), QStringLiteral("Hexa"), QStringLiteral("1")), ErroIni);
    ASSERT_TRUE(QFile::remove(pasta));
    ASSERT_TRUE(QDir().rename(pasta + QStringLiteral(".real"), pasta));

    EXPECT_EQ(Le(arquivo), amostra);
    // Hidden files are listed too, so a temporary file left by the failed write would show up.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Teste.Ini")});
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Geral"), QStringLiteral("Hexa"), 0), 31);
}

TEST_F(IniTemp, RejectsWhatWouldBreakTheFile)
{
    Escreve(caminho, amostra);
    WinIniFile ini(caminho);
    // Written as they stand, these would read back as something else: the line break would add an
    // entry b=c, and k=x with value 1 would parse as key k. The check mark has no 1252 byte.
    EXPECT_THROW(ini.WriteString(QStringLiteral("Geral"), QStringLiteral("k"), QStringLiteral("a\r\nb=c")), ErroIni);
    EXPECT_THROW(ini.WriteString(QStringLiteral("Geral"), QStringLiteral("k=x"), QStringLiteral("1")), ErroIni);
    EXPECT_THROW(ini.WriteString(QStringLiteral("Geral"), QStringLiteral("k"), QStringLiteral("✓")), ErroIni);
    EXPECT_EQ(Le(caminho), amostra);
}

// A settings file is read by a new WinIniFile at every key: its content is taken from disk
// once, again only after another program changed it (even to the same size at once), and
// not after the till's own write.
TEST_F(IniTemp, TakesTheFileAnewOnlyWhenItChanged)
{
    Escreve(caminho, "[A]\r\nk=1\r\n");
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    // Sets the modification time a minute back, so the reads below meet a file that was not just
    // changed. setFileTime needs the file open.
    ASSERT_TRUE(arquivo.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    arquivo.close();
    const quint64 inicio = WinIniFile::Releituras();
    // Builds a new object on each call, so a count of one for five calls shows that the content
    // outlives the object that loaded it.
    const auto le = [&] { return WinIniFile(caminho).ReadString(QStringLiteral("A"), QStringLiteral("k")); };

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(le(), QStringLiteral("1"));
    EXPECT_EQ(WinIniFile::Releituras() - inicio, 1u) << "an unchanged file is read once";

    WinIniFile(caminho).WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 2);
    EXPECT_EQ(le(), QStringLiteral("2"));
    EXPECT_EQ(WinIniFile::Releituras() - inicio, 1u) << "the till's own write is not read back";

    // Same length as the k=2 file and written right after it, so the size cannot reveal the
    // change.
    Escreve(caminho, "[A]\r\nk=3\r\n");
    EXPECT_EQ(le(), QStringLiteral("3")) << "another program's change of the same size, at once";
    EXPECT_EQ(le(), QStringLiteral("3"));
    // Two in all: the first load and the one after the outside change. The repeated read of 3 adds
    // none.
    EXPECT_EQ(WinIniFile::Releituras() - inicio, 2u);
}
