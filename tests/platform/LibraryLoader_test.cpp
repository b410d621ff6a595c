/*
 * Loads a small test library through Biblioteca and calls its functions, checking how a DLL name
 * becomes a local file, which folder it is taken from and what the errors say. The tests on
 * PastaBaseTemp copy or fake libraries in a temporary folder that the fixture makes the base
 * folder, so each file must be in place before its Biblioteca is constructed.
 */
#include "platform/LibraryLoader.h"

#include "PastaBaseTemp.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace plataforma;

namespace {

// Returns the text of the ErroBiblioteca that f throws. Without one it returns a text holding none
// of the names looked for, so a missing error fails the caller's check; an exception of another
// type passes through and fails the test.
QString Mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErroBiblioteca& e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(Biblioteca, LocalNames)
{
    EXPECT_EQ(Biblioteca::NomeLocal(QStringLiteral("BEMAFI32.DLL")), QStringLiteral("libBEMAFI32.so"));
    // The Windows folder and the extension are dropped, and the letter case is kept, which matters
    // on a case-sensitive file system.
    EXPECT_EQ(Biblioteca::NomeLocal(QStringLiteral("C:\\Windows\\System32\\Daruma32.dll")),
              QStringLiteral("libDaruma32.so"));
    EXPECT_EQ(Biblioteca::NomeLocal(QStringLiteral("sitef")), QStringLiteral("libsitef.so"));
}

TEST_F(PastaBaseTemp, BindsFromBaseFolderAndNamesEveryMissingFunction)
{
    const QString copia = dir.path() + QStringLiteral("/libTESTELIB.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORPANE_TESTE_LIB), copia));
    Biblioteca lib(QStringLiteral("TESTELIB.DLL"));
    EXPECT_EQ(lib.Arquivo(), copia);

    int (*soma)(int, int) = nullptr;
    const char* (*versao)() = nullptr;
    // Vincula fills the caller's pointers, which start null so that the check below proves they
    // were set.
    lib.Vincula({{"Soma", soma}, {"Versao", versao}});
    ASSERT_TRUE(soma && versao);
    EXPECT_EQ(soma(2, 3), 5);
    EXPECT_STREQ(versao(), "1.0");

    // A pointer of its own, because soma is already bound and could not show whether the refused
    // call had touched it.
    int (*soma2)(int, int) = nullptr;
    int (*ausente)() = nullptr;
    int (*outra)() = nullptr;
    // All or nothing: one missing name is enough to refuse the call, yet the message lists both
    // missing ones and leaves out "Soma", which was found.
    const QString msg = Mensagem([&] { lib.Vincula({{"Soma", soma2}, {"Ausente", ausente}, {"Outra", outra}}); });
    for (const char* parte : {"Ausente", "Outra", "undefined symbol", "libTESTELIB.so"})
        EXPECT_TRUE(msg.contains(QString::fromLatin1(parte))) << parte << " not in: " << msg.toStdString();
    EXPECT_FALSE(msg.contains(QStringLiteral("Soma"))) << msg.toStdString();
    EXPECT_EQ(soma2, nullptr) << "bound although the library was refused";

    // The lenient binding takes what is there and names only what is not.
    const QStringList faltam = lib.VinculaDisponiveis({{"Soma", soma2}, {"Ausente", ausente}, {"Outra", outra}});
    // The missing names come back in the order they were asked for.
    EXPECT_EQ(faltam, QStringList({QStringLiteral("Ausente"), QStringLiteral("Outra")}));
    ASSERT_NE(soma2, nullptr);
    EXPECT_EQ(soma2(4, 5), 9);
    EXPECT_EQ(ausente, nullptr);
}

TEST_F(PastaBaseTemp, UnloadableLibraryNamesTheFile)
{
    // A file that exists under the right name but is plain text, so the search succeeds and the
    // loading fails.
    QFile quebrada(dir.path() + QStringLiteral("/libQUEBRADA.so"));
    ASSERT_TRUE(quebrada.open(QIODevice::WriteOnly));
    quebrada.write("not a shared object");
    quebrada.close();
    struct Caso {
        const char* nome;
        // For the broken copy the full path is expected, which shows that the error speaks of the
        // file in the base folder; for the absent one the local name is enough.
        QString dll, esperado;
    } casos[] = {
        {"nowhere", QStringLiteral("NAOEXISTE.DLL"), QStringLiteral("libNAOEXISTE.so")},
        {"broken copy in base folder", QStringLiteral("QUEBRADA.DLL"), quebrada.fileName()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString msg = Mensagem([&] { Biblioteca lib(c.dll); });
        EXPECT_TRUE(msg.contains(c.esperado)) << msg.toStdString();
    }
}

// A library bound to its folder is taken from there alone: the copy in the base folder
// does not stand in for a missing one.
TEST_F(PastaBaseTemp, FolderFormLoadsOnlyFromThatFolder)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORPANE_TESTE_LIB), dir.path() + QStringLiteral("/libTESTELIB.so")));
    const QString pasta = dir.path() + QStringLiteral("/cliente");
    ASSERT_TRUE(QDir().mkpath(pasta));
    // The base folder holds a good copy at this point and pasta is empty, so an error naming the
    // path in pasta proves there was no fallback.
    const QString msg = Mensagem([&] { Biblioteca lib(QStringLiteral("TESTELIB.dll"), pasta); });
    EXPECT_TRUE(msg.contains(pasta + QStringLiteral("/libTESTELIB.so"))) << msg.toStdString();

    ASSERT_TRUE(QFile::copy(QStringLiteral(VORPANE_TESTE_LIB), pasta + QStringLiteral("/libTESTELIB.so")));
    // The same name and folder that failed above now load, so the earlier failure is not
    // remembered.
    Biblioteca lib(QStringLiteral("TESTELIB.dll"), pasta);
    EXPECT_EQ(lib.Arquivo(), pasta + QStringLiteral("/libTESTELIB.so"));
    int (*soma)(int, int) = nullptr;
    lib.Vincula({{"Soma", soma}});
    EXPECT_EQ(soma(1, 1), 2);
}
