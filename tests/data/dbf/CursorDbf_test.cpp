/*
 * Tests a cursor over a DBF table in record order and in the order of an NTX index, with deleted
 * and filtered records hidden. The fixture writes an empty table and two empty indexes into a
 * temporary folder; a test opens them, attaches the indexes so that inserts also update them, and
 * reads the result back. The last test has two processes append to the same files and checks that
 * table and indexes still agree.
 */
#include "data/dbf/CursorDbf.h"

#include "ArquivosDbf.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using dbf::CursorDbf;
using dbf::IndiceNtx;
using dbf::TabelaDbf;

const QList<dbfteste::Coluna> kMvGeral = {{"TIPOMOV", 'C', 1},   {"DOCUMENTO", 'C', 6}, {"CODPROD", 'C', 5},
                                          {"CODCLIFOR", 'C', 5}, {"DATAMOVIM", 'D', 8}, {"QUANT", 'N', 8, 2}};
// The columns add up to 5+8+1+5+6 = 25 bytes, the key length SetUp writes into the index header,
// so the two must change together.
const char* const kChave1 = "CODPROD+DTOS(DATAMOVIM)+TIPOMOV+CODCLIFOR+DOCUMENTO";

class CursorDbfTeste : public testing::Test {
protected:
    void SetUp() override
    {
        dbfteste::CriaTabela(caminho, kMvGeral);
        dbfteste::Grava(pasta.filePath(QStringLiteral("MVGERAL1.NTX")), dbfteste::CabecalhoNtx(kChave1, 25));
        dbfteste::Grava(pasta.filePath(QStringLiteral("MVGERAL2.NTX")), dbfteste::CabecalhoNtx("DOCUMENTO", 6));
    }
    // Opens an index and attaches it to the table, so that later inserts add keys to it. The table
    // gets a bare pointer and the caller keeps ownership, so the result must outlive those writes.
    std::unique_ptr<IndiceNtx> Indice(TabelaDbf& t, const char* nome)
    {
        auto i = std::make_unique<IndiceNtx>(pasta.filePath(QString::fromLatin1(nome)), t.estrutura());
        t.Mantem(i.get());
        return i;
    }

    QTemporaryDir pasta;
    QString caminho = pasta.filePath(QStringLiteral("MVGERAL.DBF"));
};

TEST_F(CursorDbfTeste, ColunasIniciaisEOcultosEmAmbasAsOrdens)
{
    TabelaDbf t(caminho, QStringLiteral("MvGeral"));
    auto i1 = Indice(t, "MVGERAL1.NTX");
    const struct {
        const char* tipo;
        const char* prod;
        QDate data;
    } linhas[] = {
        {"S", "00007", QDate(2026, 3, 2)}, {"E", "00005", QDate(2026, 3, 1)}, {"S", "00005", QDate(2026, 2, 1)},
        {"S", "00005", QDate(2026, 3, 1)}, {"S", "00006", QDate(2026, 1, 1)},
    };
    int n = 0;
    for (const auto& l : linhas) {
        t.Inclui({{"TIPOMOV", QString::fromLatin1(l.tipo)},
                  {"DOCUMENTO", QString::number(++n)},
                  {"CODPROD", QString::fromLatin1(l.prod)},
                  {"DATAMOVIM", l.data}});
    }
    t.Exclui(4);

    CursorDbf c(t);
    c.DefineOrdem(i1.get());
    const QByteArray produto = c.ChaveDasColunas({{"CODPROD", QStringLiteral("00005")}});
    EXPECT_EQ(produto, QByteArray("00005"));
    std::vector<quint32> vistos;
    for (bool ok = c.Busca(produto); ok && c.ChaveAtual().startsWith(produto); ok = c.Proximo())
        vistos.push_back(c.registro().numero);
    EXPECT_EQ(vistos, (std::vector<quint32>{3, 2})) << "record 4 is deleted";

    // The columns are given out of key order, yet the result follows the index expression:
    // product, then date as yyyymmdd. The columns after the date are left out, which makes a
    // 13-byte prefix.
    const QByteArray diaSeguinte =
        c.ChaveDasColunas({{"DATAMOVIM", QDate(2026, 2, 2)}, {"CODPROD", QStringLiteral("00005")}});
    EXPECT_EQ(diaSeguinte, QByteArray("0000520260202"));
    // False says that no key has this prefix, yet the cursor is left on 0000520260301E, record 2;
    // Fim tells whether there is a position to read.
    EXPECT_FALSE(c.Busca(diaSeguinte, true));
    ASSERT_FALSE(c.Fim());
    EXPECT_EQ(c.registro().numero, 2u) << "a soft seek stops at the next key";

    // Set once and still in force after each DefineOrdem below. The live records of type S are 1,
    // 3 and 5, with products 00007, 00005 and 00006, hence 3, 5, 1 by index.
    c.DefineFiltro([](const TabelaDbf& tab, const dbf::Registro& r) {
        return tab.Valor(r, QStringLiteral("TIPOMOV")).toString() == QStringLiteral("S");
    });
    for (const IndiceNtx* ordem : {static_cast<const IndiceNtx*>(nullptr), static_cast<const IndiceNtx*>(i1.get())}) {
        c.DefineOrdem(ordem);
        std::vector<quint32> frente, tras;
        for (bool ok = c.Primeiro(); ok; ok = c.Proximo())
            frente.push_back(c.registro().numero);
        for (bool ok = c.Ultimo(); ok; ok = c.Anterior())
            tras.push_back(c.registro().numero);
        std::reverse(tras.begin(), tras.end());
        EXPECT_EQ(frente, tras);
        const std::vector<quint32> esperado = ordem ? std::vector<quint32>{3, 5, 1} : std::vector<quint32>{1, 3, 5};
        EXPECT_EQ(frente, esperado);
        EXPECT_FALSE(c.VaiPara(4)) << "deleted";
        EXPECT_FALSE(c.VaiPara(2)) << "filtered out";
        ASSERT_TRUE(c.VaiPara(5));
        EXPECT_EQ(c.Proximo(), ordem != nullptr) << "the last in record order";
        if (ordem) {
            EXPECT_EQ(c.registro().numero, 1u);
        }
    }
}

TEST_F(CursorDbfTeste, DoisProcessosIncluemAoMesmoTempo)
{
    constexpr int PorProcesso = 1000;
    // Opens its own table and indexes after the fork, so the processes share the files but no open
    // object. The prefix and five digits fill DOCUMENTO, which gives 2000 distinct values.
    auto inclui = [&](const QString& prefixo) {
        TabelaDbf t(caminho, QStringLiteral("MvGeral"));
        auto i1 = Indice(t, "MVGERAL1.NTX");
        auto i2 = Indice(t, "MVGERAL2.NTX");
        for (int k = 0; k < PorProcesso; ++k)
            t.Inclui({{"DOCUMENTO", prefixo + QString::number(k).rightJustified(5, QLatin1Char('0'))},
                      {"CODPROD", QString::number(k % 37)}});
    };
    const pid_t filho = fork();
    if (filho == 0) {
        int estado = 0;
        try {
            inclui(QStringLiteral("B"));
        } catch (const std::exception& e) {
            fprintf(stderr, "child: %s\n", e.what());
            estado = 1;
        }
        // The child must not return into the test body, where it would go on as a second parent
        // and tear down the shared folder. Using _exit also avoids flushing buffers inherited from
        // the parent.
        _exit(estado);
    }
    inclui(QStringLiteral("A"));
    int estado = -1;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);

    TabelaDbf t(caminho, QStringLiteral("MvGeral"));
    ASSERT_EQ(t.Contagem(), quint32(2 * PorProcesso));
    IndiceNtx i2(pasta.filePath(QStringLiteral("MVGERAL2.NTX")), t.estrutura());
    IndiceNtx i1(pasta.filePath(QStringLiteral("MVGERAL1.NTX")), t.estrutura());
    for (const IndiceNtx* i : {&i1, &i2}) {
        std::set<quint32> registros;
        std::set<QByteArray> documentos;
        for (auto e = i->Primeira(); e; e = i->Proxima(*e)) {
            EXPECT_TRUE(registros.insert(e->registro).second) << "record " << e->registro << " twice";
            const dbf::Registro r = t.Le(e->registro);
            // The key is computed again from the stored record, so an entry that points at the
            // wrong record is caught even when the counts are right.
            EXPECT_EQ(i->Chave(r.bytes), e->chave);
            documentos.insert(t.BytesColuna(r, QStringLiteral("DOCUMENTO")));
        }
        EXPECT_EQ(registros.size(), size_t(2 * PorProcesso)) << i->caminho().toStdString();
        EXPECT_EQ(documentos.size(), size_t(2 * PorProcesso));
    }
}

} // namespace
