// Writes to damaged INI files: each one reads back, or is refused naming the file and the
// line with the file left as it was.
#include "harness/ArquivoBytes.h"
#include "platform/WinIniFile.h"

#include <QtCore/QFile>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace plataforma;

namespace {

// The mark puts the bytes FF FE at the front, and each ASCII character after it takes two bytes,
// the second a NUL.
QByteArray Utf16(const QString& texto)
{
    QStringEncoder para(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return para(texto);
}

struct Caso {
    const char* nome;
    QByteArray arquivo;
    QString chave;     // in [LOCALCONFIG]
    // Lines count from 1. When the key itself is what gets refused, the number is that of the line
    // the new entry would take: 3 in a file of two lines.
    int linhaRecusada; // 0: the write must read back
};

class IniDanificado : public ::testing::TestWithParam<Caso> {
protected:
    QTemporaryDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in order of
    // declaration.
    QString caminho = dir.path() + QStringLiteral("/VorpaneECF.Ini");
};

const QString kSecao = QStringLiteral("LOCALCONFIG");
const QString kGT = QStringLiteral("GRANDETOTAL");

TEST_P(IniDanificado, GravacaoLidaDeVoltaOuRecusada)
{
    const Caso& c = GetParam();
    Escreve(caminho, c.arquivo);
    // Taken from the damaged file before the write. The test does not demand "01", only that the
    // write leaves PDV reading as it did, even if that is "<nenhum>".
    const QString pdvAntes = WinIniFile(caminho).ReadString(kSecao, QStringLiteral("PDV"), QStringLiteral("<nenhum>"));
    const QString valor = QStringLiteral("048053050");

    WinIniFile ini(caminho);
    if (c.linhaRecusada == 0) {
        ASSERT_NO_THROW(ini.WriteString(kSecao, c.chave, valor));
        // Read through a new object, so a value held only in the memory of ini would not pass.
        EXPECT_EQ(WinIniFile(caminho).ReadString(kSecao, c.chave), valor);
        EXPECT_EQ(WinIniFile(caminho).ReadString(kSecao, QStringLiteral("PDV"), QStringLiteral("<nenhum>")), pdvAntes);
        return;
    }
    try {
        ini.WriteString(kSecao, c.chave, valor);
        // Not FAIL(), which would return here: the comparison of the file's bytes at the end must
        // run even when the write was wrongly taken.
        ADD_FAILURE() << "write taken";
    } catch (const ErroIni& e) {
        const QString texto = QString::fromStdString(e.what());
        EXPECT_TRUE(texto.contains(caminho)) << e.what();
        // The comma closes the number, so that an expected "linha 3," is not satisfied by "linha
        // 30,".
        EXPECT_TRUE(texto.contains(QStringLiteral("linha %1,").arg(c.linhaRecusada))) << e.what();
    }
    EXPECT_EQ(Le(caminho), c.arquivo);
}

// Each nome becomes part of a test's name, so it must be unique and hold only ASCII letters,
// digits and underscores. The bytes with NULs inside need their length spelled out, since a
// QByteArray made from a plain literal ends at the first NUL: 34 is 13 for the header, 6 for
// PDV=01, 13 for GRANDETOTAL=1 and the two NULs between them. A line added to or removed from a
// refused file moves its expected number.
INSTANTIATE_TEST_SUITE_P(
    Casos, IniDanificado,
    ::testing::Values(
        Caso{"nul_tail", QByteArray("[LOCALCONFIG]\r\nPDV=01\r\nGRANDETOTAL=048") + QByteArray(6, '\0'), kGT, 0},
        Caso{"nul_tail_without_the_key", QByteArray("[LOCALCONFIG]\r\nPDV=01\r\n") + QByteArray(4, '\0'), kGT, 0},
        Caso{"nul_between_lines", QByteArray("[LOCALCONFIG]\0PDV=01\0GRANDETOTAL=1", 34), kGT, 0},
        Caso{"lone_cr", "[A]\rk=1\r[LOCALCONFIG]\rPDV=01\rGRANDETOTAL=1\r", kGT, 0},
        Caso{"lone_cr_no_key_yet", "[LOCALCONFIG]\rPDV=01", kGT, 0},
        Caso{"mixed_endings", "[LOCALCONFIG]\r\nPDV=01\rX=2\nGRANDETOTAL=1", kGT, 0},
        Caso{"utf8_signature", "\xEF\xBB\xBF[LOCALCONFIG]\r\nPDV=01\r\nGRANDETOTAL=1\r\n", kGT, 0},
        Caso{"vertical_tab_around_key", "[LOCALCONFIG]\r\n\vGRANDETOTAL\v=1\r\nPDV=01\r\n", kGT, 0},
        Caso{"vertical_tab_inside_key", "[LOCALCONFIG]\r\nGRANDE\vTOTAL=1\r\nPDV=01\r\n",
             QStringLiteral("GRANDE\vTOTAL"), 0},
        Caso{"unclosed_header", "[A]\r\nk=1\r\n[LOCALCONFIG\r\nPDV=01\r\nGRANDETOTAL=1\r\n", kGT, 3},
        Caso{"unclosed_header_elsewhere", "[LOCALCONFIG]\r\nPDV=01\r\nGRANDETOTAL=1\r\n[B\r\n", kGT, 4},
        Caso{"utf16", Utf16(QStringLiteral("[LOCALCONFIG]\r\nPDV=01\r\nGRANDETOTAL=1\r\n")), kGT, 1},
        Caso{"key_read_as_comment", "[LOCALCONFIG]\r\nPDV=01\r\n", QStringLiteral(";GT"), 3},
        Caso{"key_read_as_header", "[LOCALCONFIG]\r\nPDV=01\r\n", QStringLiteral("[GT"), 3}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

// Random damaged files made of the pieces that confuse line splitting, each written once
// and read back through a fresh reader: either the value and every other entry read as
// expected, or the write is refused and the file is untouched.
TEST(IniDanificadoFuzz, GravaELe)
{
    // Headers come whole, unclosed and in two letter cases, and the line ends, blanks and stray
    // bytes can fall anywhere between them. The NUL is built by count because the literal "\0"
    // would give an empty array.
    const QList<QByteArray> pecas = {"[A]",
                                     "[a",
                                     "[LOCALCONFIG]",
                                     "[LocalConfig]",
                                     "K=",
                                     "k =",
                                     "GRANDETOTAL=",
                                     "x=",
                                     "1",
                                     "7",
                                     ";",
                                     "#",
                                     "\r\n",
                                     "\n",
                                     "\r",
                                     QByteArray(1, '\0'),
                                     " ",
                                     "\t",
                                     "\v",
                                     "=",
                                     "]",
                                     "[",
                                     "\xC7",
                                     "\"",
                                     "\xFF\xFE"};
    // No piece holds a "b", so that section is absent from the generated files, and a write to it
    // needs a new header.
    const QStringList secoes = {QStringLiteral("A"), QStringLiteral("LOCALCONFIG"), QStringLiteral("b")};
    const QStringList chaves = {QStringLiteral("K"), QStringLiteral("GRANDETOTAL"), QStringLiteral("x")};
    QTemporaryDir dir;
    const QString caminho = dir.path() + QStringLiteral("/Fuzz.Ini");
    // The seed is fixed and the standard defines the output of mt19937, so a failing round comes
    // back the same on the next run. Adding or reordering pieces, or drawing numbers in another
    // order, changes every file after that point.
    std::mt19937 gerador(20261213);
    // Gives 0 to n - 1, so n must not be zero. A plain remainder is used because the results of
    // the standard distributions differ between libraries.
    auto sorteia = [&](qsizetype n) { return qsizetype(gerador() % quint32(n)); };

    int lidas = 0, recusadas = 0;
    for (int rodada = 0; rodada < 800; ++rodada) {
        QByteArray arquivo;
        // From 0 to 23 pieces, so an empty file is among the possible ones.
        for (qsizetype i = sorteia(24); i > 0; --i)
            arquivo += pecas[sorteia(pecas.size())];
        Escreve(caminho, arquivo);
        const QString secao = secoes[sorteia(secoes.size())], chave = chaves[sorteia(chaves.size())];
        const QString valor = QString::number(gerador() % 1000000);
        // What all nine section and key pairs read before the write. "<nenhum>" marks an absent
        // entry, which keeps it apart from one that is present with an empty value.
        QMap<QString, QString> antes;
        for (const QString& s : secoes)
            for (const QString& k : chaves)
                antes[s + u'/' + k] = WinIniFile(caminho).ReadString(s, k, QStringLiteral("<nenhum>"));

        // Percent-encoding keeps NULs, lone CRs and high bytes legible in a failure message, from
        // which the file can be rebuilt.
        SCOPED_TRACE(testing::Message() << "round " << rodada << " file " << arquivo.toPercentEncoding().constData());
        try {
            WinIniFile(caminho).WriteString(secao, chave, valor);
        } catch (const ErroIni&) {
            ++recusadas;
            // A refused write must leave the file the same byte for byte, damage included; there
            // is then nothing to read back.
            ASSERT_EQ(Le(caminho), arquivo);
            continue;
        }
        ++lidas;
        for (const QString& s : secoes) {
            for (const QString& k : chaves) {
                // True for one of the nine pairs. The other eight must read as before, so a write
                // that splits, joins or hides a neighbouring line fails here, as does one that
                // makes an absent entry appear.
                const bool alvo =
                    s.compare(secao, Qt::CaseInsensitive) == 0 && k.compare(chave, Qt::CaseInsensitive) == 0;
                ASSERT_EQ(WinIniFile(caminho).ReadString(s, k, QStringLiteral("<nenhum>")),
                          alvo ? valor : antes[s + u'/' + k])
                    << s.toStdString() << '/' << k.toStdString();
            }
        }
    }
    // Both outcomes must actually occur, or the pieces no longer exercise the refusal.
    EXPECT_GT(lidas, 50) << recusadas;
    EXPECT_GT(recusadas, 50) << lidas;
}

} // namespace
