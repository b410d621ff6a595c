/*
 * Tests how the till finds its base folder and turns Windows paths into paths below it. Each test
 * works in the temporary folder of its fixture, and the mapping test first creates real files
 * there, because the expected letter case comes from what exists on disk. Names that match nothing
 * keep the case they were written in.
 */
#include "platform/BaseFolder.h"

#include "PastaBaseTemp.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace plataforma;

namespace {

class PastaComArquivos : public PastaBaseTemp {
protected:
    // A trailing slash asks for a folder, otherwise an empty file is made along with its parent
    // folders. A failed ASSERT leaves only this function, and the test goes on.
    void Cria(const QString& relativo)
    {
        const QString caminho = dir.path() + u'/' + relativo;
        if (relativo.endsWith(u'/')) {
            ASSERT_TRUE(QDir().mkpath(caminho));
            return;
        }
        // Drops the last part: "drives/c/Dados/Arq.TXT" needs "drives/c/Dados".
        ASSERT_TRUE(QDir().mkpath(caminho.section(u'/', 0, -2)));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

} // namespace

TEST_F(PastaBaseTemp, HomeVariableThenExecutableFolder)
{
    DefinePastaBase({});
    // The added slash must be gone from the result.
    qputenv("VORPANE_HOME", dir.path().toLocal8Bit() + "/");
    EXPECT_EQ(PastaBase(), dir.path());
    EXPECT_EQ(CaminhoBase(QStringLiteral("VorpaneECF.Ini")), dir.path() + QStringLiteral("/VorpaneECF.Ini"));
    qunsetenv("VORPANE_HOME");
    // The same process now expects another answer, so PastaBase cannot keep the variable's earlier
    // value.
    EXPECT_EQ(PastaBase(), QCoreApplication::applicationDirPath());
}

TEST_F(PastaComArquivos, MapsWindowsPaths)
{
    Cria(QStringLiteral("drives/c/Dados/Arq.TXT"));
    Cria(QStringLiteral("drives/c/amb/"));
    // Needs a file system that tells case apart; "Amb" then matches two folders and neither
    // exactly.
    Cria(QStringLiteral("drives/c/AMB/"));
    Cria(QStringLiteral("drives/Servidor/Publico/"));
    struct Caso {
        const char* nome;
        QString entrada;
        QString esperado; // %B stands for the base folder
    } casos[] = {
        {"drive, exact case", QStringLiteral("C:\\Dados\\Arq.TXT"), QStringLiteral("%B/drives/c/Dados/Arq.TXT")},
        {"drive, other case", QStringLiteral("c:\\DADOS\\arq.txt"), QStringLiteral("%B/drives/c/Dados/Arq.TXT")},
        {"new file keeps its case", QStringLiteral("C:\\dados\\Novo.txt"),
         QStringLiteral("%B/drives/c/Dados/Novo.txt")},
        {"trailing backslash", QStringLiteral("C:\\Dados\\"), QStringLiteral("%B/drives/c/Dados/")},
        {"two matches: left as written", QStringLiteral("C:\\Amb\\x"), QStringLiteral("%B/drives/c/Amb/x")},
        {"share", QStringLiteral("\\\\servidor\\publico\\a.ini"), QStringLiteral("%B/drives/Servidor/Publico/a.ini")},
        {"missing share", QStringLiteral("\\\\host\\share\\a.ini"), QStringLiteral("%B/drives/host/share/a.ini")},
        {"relative", QStringLiteral("Arquivos Fiscais\\x.txt"), QStringLiteral("%B/Arquivos Fiscais/x.txt")},
        {"local absolute", QStringLiteral("/nao/existe/x"), QStringLiteral("/nao/existe/x")},
        {"firebird host:drive path", QStringLiteral("servidor:C:\\dados\\base.fdb"),
         QStringLiteral("servidor:C:\\dados\\base.fdb")},
        {"firebird ip:path", QStringLiteral("127.0.0.1:/var/db/base.fdb"),
         QStringLiteral("127.0.0.1:/var/db/base.fdb")},
        {"firebird host/port:path", QStringLiteral("srv/3051:base"), QStringLiteral("srv/3051:base")},
        {"empty", QString(), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // replace changes the string in place, so it works on a copy of the const case.
        EXPECT_EQ(MapeiaCaminho(c.entrada), QString(c.esperado).replace(QStringLiteral("%B"), dir.path()));
    }
}
