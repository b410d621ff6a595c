#include "data/dbf/CursorDbf.h"
#include "data/dbf/ErroTabela.h"

#include "ArquivosDbf.h"
#include "LeituraTotal.h"

#include <QtCore/QTemporaryDir>
#include <random>

#include <gtest/gtest.h>

// The sanitizer build runs a shorter batch of the same sequence, so ./test.sh spends about a
// minute on it.
#ifndef VORPANE_RODADAS_MUTACAO
#define VORPANE_RODADAS_MUTACAO 500
#endif

namespace {

// Files damaged at random, from a fixed seed so a failure repeats: each one either opens and
// reads consistently or raises the layer's error. A crash, a hang or a read past the file
// (under the sanitizer build) fails.
class MutacoesTeste : public testing::Test {
protected:
    void SetUp() override
    {
        dbfteste::CriaArquivosMutacao(dbf, ntx);
        originais = {dbfteste::Le(dbf), dbfteste::Le(dbt), dbfteste::Le(ntx)};
    }

    QTemporaryDir pasta;
    QString dbf = pasta.filePath(QStringLiteral("PRODUTO.DBF"));
    QString dbt = pasta.filePath(QStringLiteral("PRODUTO.DBT"));
    QString ntx = pasta.filePath(QStringLiteral("PRODUTO1.NTX"));
    QList<QByteArray> originais;
};

TEST_F(MutacoesTeste, CabecalhosEPaginasDanificados)
{
    const QString arquivos[] = {dbf, dbt, ntx};
    // The parts that steer the reading: the table's header and descriptors, the memo's
    // first bytes, the index header and its pages.
    const struct {
        int arquivo;
        int inicio, tamanho;
    } regioes[] = {{0, 0, 32 + 4 * 32 + 1}, {1, 0, 16}, {2, 0, 300}, {2, 1024, 4096}};
    std::mt19937 aleatorio(60);
    int abertos = 0, recusados = 0;
    for (int rodada = 0; rodada < VORPANE_RODADAS_MUTACAO; ++rodada) {
        const auto& r = regioes[rodada % std::size(regioes)];
        QByteArray bytes = originais[r.arquivo];
        const int mudancas = 1 + int(aleatorio() % 4);
        for (int k = 0; k < mudancas; ++k) {
            const int pos = r.inicio + int(aleatorio() % quint32(qMin(r.tamanho, int(bytes.size()) - r.inicio)));
            bytes[pos] = char(aleatorio() % 4 == 0 ? 0 : aleatorio());
        }
        if (aleatorio() % 10 == 0)
            bytes.truncate(int(aleatorio() % quint32(bytes.size())));
        for (int a = 0; a < 3; ++a)
            dbfteste::Grava(arquivos[a], a == r.arquivo ? bytes : originais[a]);
        try {
            dbfteste::LeTudo(dbf, ntx, QStringLiteral("OBS"));
            ++abertos;
        } catch (const dbf::ErroTabela&) {
            ++recusados;
        }
        EXPECT_EQ(dbfteste::Le(arquivos[r.arquivo]), bytes) << "round " << rodada << ": a read wrote";
    }
    EXPECT_GT(abertos, 0);
    EXPECT_GT(recusados, 0);
}

} // namespace
