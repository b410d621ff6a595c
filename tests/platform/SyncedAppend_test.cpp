#include "platform/SyncedAppend.h"

#include "harness/ArquivoBytes.h"
#include "platform/AtomicWrite.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace plataforma;

namespace {

class NotasTemp : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString caminho = dir.path() + QStringLiteral("/Notas");
};

// Only a line that ended in '\n' counts: a crash may cut the last one at any byte.
TEST_F(NotasTemp, UltimaLinhaInteiraIgnoraALinhaCortada)
{
    const QByteArray longa(5000, 'x');
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        std::optional<QByteArray> esperada;
    } casos[] = {
        {"empty file", "", std::nullopt},
        {"one line", "a1\n", QByteArray("a1")},
        {"the last of several", "a1\nb2\n", QByteArray("b2")},
        {"a cut line after a whole one", "a1\nb2\nc", QByteArray("b2")},
        {"only a cut line", "c3", std::nullopt},
        {"a line longer than the end read", longa + '\n', std::nullopt},
        {"a short line after a long one", longa + "\nd4\n", QByteArray("d4")},
    };
    EXPECT_EQ(UltimaLinhaInteira(caminho), std::nullopt) << "missing file";
    for (const Caso& c : casos) {
        Escreve(caminho, c.conteudo);
        EXPECT_EQ(UltimaLinhaInteira(caminho), c.esperada) << c.nome;
    }
}

// A new file is its owner's alone; a line after a cut one starts a line of its own; past the
// limit the file holds the new line alone.
TEST_F(NotasTemp, AnexaSemColarNaLinhaCortadaEComecaDeNovoNoLimite)
{
    AnexaLinhaSincronizada(caminho, "a1", 100);
    EXPECT_FALSE(QFile::permissions(caminho) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    AnexaLinhaSincronizada(caminho, "b2", 100);
    EXPECT_EQ(Le(caminho), QByteArray("a1\nb2\n"));

    Escreve(caminho, "a1\nb2\nc");
    AnexaLinhaSincronizada(caminho, "d4", 100);
    EXPECT_EQ(Le(caminho), QByteArray("a1\nb2\nc\nd4\n"));
    EXPECT_EQ(UltimaLinhaInteira(caminho), QByteArray("d4"));

    AnexaLinhaSincronizada(caminho, QByteArray(90, 'e'), 100);
    EXPECT_EQ(Le(caminho), QByteArray(90, 'e') + '\n');
    EXPECT_THROW(AnexaLinhaSincronizada(caminho, "f\n5", 100), ErroGravacao);
    EXPECT_EQ(Le(caminho), QByteArray(90, 'e') + '\n');
}

} // namespace
