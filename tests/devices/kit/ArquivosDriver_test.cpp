/*
 * Checks how the driver kit turns a maker's Windows path into a place under the base folder, and
 * how it files a fiscal file the library left there. Each filing test plants the library's output,
 * calls GuardaArquivoFiscal with a sign flag, a suffix and a list of side-file endings, then reads
 * back both the destination folder and the library's folder. Signing comes first, then the copy,
 * then the rename, and the library's own files go only once that has worked.
 */
#include "devices/kit/ArquivosDriver.h"

#include "harness/BaseFolder.h"
#include "harness/ChaveEad.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

class ArquivosDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both folders must exist before a test plants or files anything; a failed ASSERT here
        // keeps the test body from running.
        ASSERT_TRUE(QDir().mkpath(pasta.Path(QStringLiteral("drives/c/Bema"))));
        ASSERT_TRUE(QDir().mkpath(fiscais));
    }
    // What the library left at a Windows path.
    void Gera(const QString& caminhoWindows, const QByteArray& conteudo)
    {
        // WriteBytes takes a path relative to the base folder, so the base path and its slash are
        // cut off: "C:\Bema\X" maps to base + "/drives/c/Bema/X" and is written as
        // "drives/c/Bema/X".
        pasta.WriteBytes(CaminhoArquivoBiblioteca(caminhoWindows).mid(pasta.Path().size() + 1), conteudo);
    }
    bool ExisteNaBiblioteca(const QString& caminhoWindows) const
    {
        return QFile::exists(CaminhoArquivoBiblioteca(caminhoWindows));
    }
    TempBaseFolder pasta;
    // Built from pasta, so it must stay declared after it: members are initialised in declaration
    // order.
    const QString fiscais = pasta.Path(QStringLiteral("Arquivos Fiscais"));
};

} // namespace

TEST_F(ArquivosDriver, LibraryPathsLiveUnderTheBaseFolder)
{
    EXPECT_EQ(CaminhoArquivoBiblioteca(QStringLiteral("C:\\Retorno.txt")),
              pasta.Path(QStringLiteral("drives/c/Retorno.txt")));
    EXPECT_EQ(CaminhoArquivoBiblioteca(QStringLiteral(" C:\\Bema\\X.TXT  ")),
              pasta.Path(QStringLiteral("drives/c/Bema/X.TXT")))
        << "a reply buffer's blanks are not part of the path";
}

TEST_F(ArquivosDriver, CopiedUnderLastTwelveCharactersAndLibraryFilesRemoved)
{
    // The last twelve characters, "E0123456.A15", become the destination name; the "CAT52_B"
    // before them is dropped.
    const QString gerado = QStringLiteral("C:\\Bema\\CAT52_BE0123456.A15");
    Gera(gerado, "E01 conteudo\r\n");
    Gera(gerado + QStringLiteral(".mfd"), "bruto");
    pasta.WriteBytes(QStringLiteral("Arquivos Fiscais/E0123456.A15"), "antigo"); // an older copy is overwritten

    const TArquivoFiscalGuardado r = GuardaArquivoFiscal(gerado, fiscais, {false, QString(), {QStringLiteral(".mfd")}});
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(r.caminho, fiscais + QStringLiteral("/E0123456.A15"));
    EXPECT_EQ(pasta.ReadBytes(QStringLiteral("Arquivos Fiscais/E0123456.A15")), QByteArray("E01 conteudo\r\n"));
    EXPECT_FALSE(ExisteNaBiblioteca(gerado));
    EXPECT_FALSE(ExisteNaBiblioteca(gerado + QStringLiteral(".mfd")));
}

TEST_F(ArquivosDriver, FileAlreadyInTheFolderUnderItsNameIsKept)
{
    pasta.WriteBytes(QStringLiteral("Arquivos Fiscais/E0123456.A15"), "E01\r\n");
    // Source and destination are the same file here, so removing the source after the copy, as in
    // the test above, would lose the only copy.
    const TArquivoFiscalGuardado r = GuardaArquivoFiscal(fiscais + QStringLiteral("/E0123456.A15"), fiscais, {});
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(pasta.ReadBytes(QStringLiteral("Arquivos Fiscais/E0123456.A15")), QByteArray("E01\r\n"));
}

TEST_F(ArquivosDriver, SignedThenCopiedThenRenamed)
{
    // Signing needs this key in the base folder; without it the call fails, as the "no signing
    // key" case below shows.
    CriaChaveEad(pasta.Path(QStringLiteral("priv_key.pem")));
    const QString gerado = QStringLiteral("C:\\Bema\\ARQ_20260310.txt");
    Gera(gerado, "E01 dia\r\n");
    const TArquivoFiscalGuardado r = GuardaArquivoFiscal(gerado, fiscais, {true, QStringLiteral(".TXT"), {}});
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    // The suffix is added to the whole twelve-character name, extension included: "20260310.txt"
    // becomes "20260310.txt.TXT".
    EXPECT_EQ(r.caminho, fiscais + QStringLiteral("/20260310.txt.TXT"));
    const QByteArray conteudo = pasta.ReadBytes(QStringLiteral("Arquivos Fiscais/20260310.txt.TXT"));
    EXPECT_TRUE(conteudo.startsWith("E01 dia\r\nEAD")) << conteudo.constData();
    EXPECT_FALSE(QFile::exists(fiscais + QStringLiteral("/20260310.txt"))) << "the copy was not renamed";
    EXPECT_FALSE(ExisteNaBiblioteca(gerado));
}

TEST_F(ArquivosDriver, FirstFailureIsReportedAndLaterStepsNotTried)
{
    struct Caso {
        const char* nome;
        QString arquivo;
        // Also the expected end state: a planted file must still be there after the failure.
        bool cria;
        QString falhaContem;
    } casos[] = {
        {"no signing key", QStringLiteral("C:\\Bema\\SEMCHAVE_0001.txt"), true,
         QStringLiteral("Não foi possível assinar o arquivo")},
        {"library left no file", QStringLiteral("C:\\Bema\\NADA_00000001.txt"), false,
         QStringLiteral("Arquivo não encontrado")},
    };
    for (const Caso& c : casos) {
        if (c.cria)
            Gera(c.arquivo, "E01\r\n");
        const TArquivoFiscalGuardado r = GuardaArquivoFiscal(c.arquivo, fiscais, {true, QStringLiteral(".TXT"), {}});
        EXPECT_FALSE(r.ok) << c.nome;
        EXPECT_TRUE(r.falha.contains(c.falhaContem)) << c.nome << ": " << r.falha.toStdString();
        EXPECT_EQ(QDir(fiscais).entryList(QDir::Files), QStringList()) << c.nome << ": copied after a failure";
        EXPECT_EQ(ExisteNaBiblioteca(c.arquivo), c.cria) << c.nome << ": the library's file must stay for a retry";
    }
}
