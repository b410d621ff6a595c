/*
 * Writes journal entries to a temporary file, damages the raw bytes and checks what can still be
 * read. The tests go through ArquivoJornal for whole files and through LeEntradasJornal for
 * buffers in memory. In both, reading gives the entries up to the first unsound one, and sequence
 * numbers count up from 1. Writing after damage has to continue from the last entry kept, so the
 * file is opened again to confirm what is on the disk.
 */
#include "data/dbf/ArquivoJornal.h"

#include "ArquivosDbf.h"

#include <QtCore/QTemporaryDir>
#include <random>

#include <gtest/gtest.h>

#ifndef VORPANE_RODADAS_MUTACAO
// A build may define a larger number for a longer run; 500 rounds are the default.
#define VORPANE_RODADAS_MUTACAO 500
#endif

namespace {

using dbf::EntradaJornal;

// The sequence is not set here, since the journal numbers the entries as it writes them. The two
// images have the same length but different letters, so swapping them would show, and the
// description ends in accented letters to test the text encoding.
EntradaJornal Entrada(char tipo, quint32 registro, int tamanho)
{
    EntradaJornal e;
    e.tipo = tipo;
    e.tabela = QStringLiteral("SaldosT");
    e.registro = registro;
    e.antes = QByteArray(tamanho, 'a');
    e.depois = QByteArray(tamanho, 'd');
    e.descricao = QStringLiteral("VORPANE ECF PDV 0001 CUPOM 000123 FECHAMENTO ção");
    return e;
}

class ArquivoJornalTeste : public testing::Test {
protected:
    // Three entries on the disk; the bytes where each ends.
    QList<qint64> Grava3()
    {
        dbf::ArquivoJornal j(caminho);
        QList<qint64> fins;
        for (int i = 0; i < 3; ++i) {
            // The last argument is true for the third entry alone, yet the size is taken after
            // every call. The offsets are right only if each entry has reached the file when Grava
            // returns.
            j.Grava(Entrada(i == 1 ? EntradaJornal::Feito : EntradaJornal::Alteracao, quint32(i + 1), 40), i == 2);
            fins.append(dbfteste::Le(caminho).size());
        }
        return fins;
    }

    QTemporaryDir pasta;
    // Its initializer uses pasta, which therefore has to be declared above it.
    QString caminho = pasta.filePath(QStringLiteral("JornalTabelas.dat"));
};

TEST_F(ArquivoJornalTeste, LeDeVoltaOQueGravouComSequenciaCrescente)
{
    Grava3();
    const dbf::ArquivoJornal j(caminho);
    const QList<EntradaJornal> e = j.Entradas();
    ASSERT_EQ(e.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const EntradaJornal esperada =
            Entrada(i == 1 ? EntradaJornal::Feito : EntradaJornal::Alteracao, quint32(i + 1), 40);
        EXPECT_EQ(e[i].sequencia, quint64(i + 1));
        EXPECT_EQ(e[i].tipo, esperada.tipo);
        EXPECT_EQ(e[i].registro, esperada.registro);
        EXPECT_EQ(e[i].antes, esperada.antes);
        EXPECT_EQ(e[i].depois, esperada.depois);
        EXPECT_EQ(e[i].tabela, esperada.tabela);
        EXPECT_EQ(e[i].descricao, esperada.descricao);
    }
}

// A crash cuts the last entry anywhere, or leaves garbage after it: what precedes stays, the
// rest goes, and the next entry follows the sound ones.
TEST_F(ArquivoJornalTeste, CaudaCortadaOuDanificadaEDescartada)
{
    const QList<qint64> fins = Grava3();
    const QByteArray inteiro = dbfteste::Le(caminho);
    // The cuts are placed by the measured ends: five bytes into the third entry, or three bytes
    // short of its end. The changed byte lies in the second entry, and only the first remains
    // although the third is intact, because reading does not resume after a bad entry.
    const struct {
        const char* nome;
        QByteArray bytes;
        int ficam;
    } casos[] = {
        {"cortada no cabeçalho da terceira", inteiro.left(int(fins[1]) + 5), 2},
        {"cortada no corpo da terceira", inteiro.left(int(fins[2]) - 3), 2},
        {"um byte da segunda trocado", QByteArray(inteiro).replace(int(fins[0]) + 20, 1, "\x7f"), 1},
        {"lixo depois da terceira",
         inteiro
             + QByteArray("JT\xff\xff\xff\x0f"
                          "abcd"),
         3},
        {"zeros depois da terceira", inteiro + QByteArray(64, '\0'), 3},
        {"vazio", QByteArray(), 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dbfteste::Grava(caminho, c.bytes);
        {
            dbf::ArquivoJornal j(caminho);
            EXPECT_EQ(j.Entradas().size(), c.ficam);
            // The new entry has to take the place of the damaged tail. Written after it, the entry
            // would never be reached when the file is read again.
            j.Grava(Entrada(EntradaJornal::Desfeito, 9, 4), true);
        }
        const dbf::ArquivoJornal j(caminho);
        const QList<EntradaJornal> e = j.Entradas();
        ASSERT_EQ(e.size(), c.ficam + 1);
        EXPECT_EQ(e.last().tipo, EntradaJornal::Desfeito);
        // Numbering continues from what was kept: with two sound entries left, the new one is
        // number 3, and in an empty file it is number 1.
        EXPECT_EQ(e.last().sequencia, quint64(c.ficam + 1));
    }
}

TEST_F(ArquivoJornalTeste, EsvaziadoNaoDeixaNadaEContinuaGravando)
{
    Grava3();
    dbf::ArquivoJornal j(caminho);
    j.Esvazia();
    EXPECT_TRUE(j.Vazio());
    // A second object reads the file itself, so the check does not depend on what j remembers.
    EXPECT_TRUE(dbf::ArquivoJornal(caminho).Entradas().isEmpty());
    j.Grava(Entrada(EntradaJornal::Inclusao, 4, 8), true);
    EXPECT_EQ(dbf::ArquivoJornal(caminho).Entradas().size(), 1);
}

// Damaged journals, from a fixed seed: the reader keeps a sound prefix and never reads past
// its buffer (under the sanitizer build) nor takes garbage for an entry.
TEST_F(ArquivoJornalTeste, BytesDanificadosDaoUmPrefixoSao)
{
    Grava3();
    const QByteArray original = dbfteste::Le(caminho);
    // The entries of the undamaged bytes are the reference for every round.
    const QList<EntradaJornal> sas = dbf::LeEntradasJornal(original);
    std::mt19937 aleatorio(61);
    for (int rodada = 0; rodada < VORPANE_RODADAS_MUTACAO; ++rodada) {
        QByteArray bytes = original;
        const int mudancas = 1 + int(aleatorio() % 4);
        // One to four bytes are overwritten. A byte may receive the value it already had, so a
        // round can leave the journal whole, and the checks below accept the full list as well as
        // a shorter one.
        for (int k = 0; k < mudancas; ++k)
            bytes[int(aleatorio() % quint32(bytes.size()))] = char(aleatorio());
        // About one round in five also cuts the end, down to an empty buffer at the extreme.
        if (aleatorio() % 5 == 0)
            bytes.truncate(int(aleatorio() % quint32(bytes.size())));
        qint64 usados = 0;
        const QList<EntradaJornal> lidas = dbf::LeEntradasJornal(bytes, &usados);
        ASSERT_LE(usados, bytes.size());
        ASSERT_LE(lidas.size(), sas.size());
        for (int i = 0; i < lidas.size(); ++i) {
            ASSERT_EQ(lidas[i].sequencia, sas[i].sequencia) << "rodada " << rodada;
            ASSERT_EQ(lidas[i].depois, sas[i].depois) << "rodada " << rodada;
        }
    }
}

} // namespace
