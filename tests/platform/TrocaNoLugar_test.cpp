#include "platform/TrocaNoLugar.h"

#include "harness/ArquivoBytes.h"
#include "platform/WinIniFile.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace plataforma;

namespace {

const QByteArray kAntes = "[LOCALCONFIG]\r\nPDV=01\r\nGRANDETOTAL=048048048\r\n[SECAO1]\r\nCHAVE=1\r\n";
const QByteArray kDepois = "[LOCALCONFIG]\r\nPDV=01\r\nGRANDETOTAL=049050051\r\n[SECAO1]\r\nCHAVE=1\r\n";
const qint64 kPosicao = kAntes.indexOf("048048048");

ino_t Inode(const QString& caminho)
{
    struct stat st {};
    ::stat(QFile::encodeName(caminho).constData(), &st);
    return st.st_ino;
}

// The journal as its header tells it: "troca", device, inode, size, place and length on the
// first line, then the old bytes and the new ones, then the MD5 of all that in hexadecimal.
QByteArray Diario(const QString& caminho, qint64 tamanho, const QByteArray& antigos, const QByteArray& novos)
{
    struct stat st {};
    ::stat(QFile::encodeName(caminho).constData(), &st);
    const QByteArray corpo = "troca " + QByteArray::number(quint64(st.st_dev)) + ' '
                             + QByteArray::number(quint64(st.st_ino)) + ' ' + QByteArray::number(tamanho) + ' '
                             + QByteArray::number(kPosicao) + ' ' + QByteArray::number(novos.size()) + '\n' + antigos
                             + novos;
    return corpo + QCryptographicHash::hash(corpo, QCryptographicHash::Md5).toHex();
}

} // namespace

// A value of the stored length is changed where it stands: same file, every other byte as it
// was, owner-only, and the journal left empty and owner-only too (it held the value).
TEST(TrocaNoLugar, ValueOfTheSameLengthChangesInPlace)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("VorpaneECF.Ini"));
    Escreve(caminho, kAntes);
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const ino_t antes = Inode(caminho);

    WinIniFile(caminho).WriteString(QStringLiteral("localconfig"), QStringLiteral("GrandeTotal"),
                                    QStringLiteral("049050051"));
    EXPECT_EQ(Le(caminho), kDepois);
    EXPECT_EQ(Inode(caminho), antes) << "rewritten whole instead of in place";
    EXPECT_FALSE(QFile::permissions(caminho) & QFileDevice::ReadOther);
    EXPECT_EQ(Le(DiarioDaTroca(caminho)), QByteArray());
    EXPECT_EQ(QFile::permissions(DiarioDaTroca(caminho)) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A file with another name (a copy made by a hard link) is replaced whole: the other name
    // keeps what it held.
    const QString outroNome = dir.filePath(QStringLiteral("Modelo.Ini"));
    ASSERT_EQ(::link(QFile::encodeName(caminho).constData(), QFile::encodeName(outroNome).constData()), 0);
    WinIniFile(caminho).WriteString(QStringLiteral("LOCALCONFIG"), QStringLiteral("GRANDETOTAL"),
                                    QStringLiteral("048048048"));
    EXPECT_EQ(Le(caminho), kAntes);
    EXPECT_EQ(Le(outroNome), kDepois);

    // A longer value cannot stand in the old one's place: the file is rewritten whole.
    WinIniFile(caminho).WriteString(QStringLiteral("LOCALCONFIG"), QStringLiteral("GRANDETOTAL"),
                                    QStringLiteral("049050051052"));
    QByteArray longo = kAntes;
    EXPECT_EQ(Le(caminho), longo.replace("048048048", "049050051052"));
}

// A power cut anywhere inside the change leaves a journal; the first read of the next run
// finishes the change, or drops a journal that no longer describes the file.
TEST(TrocaNoLugar, FirstReadAfterACutFinishesTheChange)
{
    QByteArray rasgado = kAntes; // the first half of the new bytes made it to disk
    rasgado.replace(kPosicao, 4, "0490");
    const QByteArray outros = QByteArray(kAntes).replace("048048048", "777777777");
    struct Caso {
        const char* nome;
        QByteArray noDisco;
        bool diarioDeOutroTamanho;
        QByteArray esperado;
        bool diarioRasgado = false;
    } casos[] = {
        {"journal written, file untouched", kAntes, false, kDepois},
        {"file torn halfway", rasgado, false, kDepois},
        {"file written, journal not yet removed", kDepois, false, kDepois},
        {"other bytes at the place since", outros, false, outros},
        {"file of another size since", kAntes, true, kAntes},
        {"journal torn before the change began", kAntes, false, kAntes, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir; // a file of its own: the process reads each file's journal once
        const QString caminho = dir.filePath(QStringLiteral("VorpaneECF.Ini"));
        Escreve(caminho, c.noDisco);
        const QByteArray diario =
            Diario(caminho, kAntes.size() + (c.diarioDeOutroTamanho ? 1 : 0), "048048048", "049050051");
        Escreve(DiarioDaTroca(caminho), c.diarioRasgado ? diario.chopped(5) : diario);
        WinIniFile ini(caminho);
        EXPECT_EQ(ini.ReadString(QStringLiteral("SECAO1"), QStringLiteral("CHAVE")), QStringLiteral("1"));
        EXPECT_EQ(Le(caminho).toStdString(), c.esperado.toStdString());
        EXPECT_EQ(Le(DiarioDaTroca(caminho)), QByteArray()) << "the journal is emptied";
    }
}

// A file that cannot be opened for writing (immutable, another owner's) fails the write with
// the file's name, and nothing of the change is left.
TEST(TrocaNoLugar, UnwritableFileFailsNamingIt)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("VorpaneECF.Ini"));
    Escreve(caminho, kAntes);
    // Tests run as root, so permissions do not stop a write: a folder in the file's place does.
    const QString pasta = dir.filePath(QStringLiteral("Pasta.Ini"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    try {
        TrocaNoLugar(pasta, 0, "x", "y");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("Pasta.Ini")), -1) << e.what();
    }
    EXPECT_FALSE(QFile::exists(DiarioDaTroca(pasta)));
}
