#include "data/dbf/CursorDbf.h"
#include "data/dbf/ErroTabela.h"

#include "ArquivosDbf.h"

#include <QtCore/QTemporaryDir>
#include <random>

#include <gtest/gtest.h>

namespace {

// Files damaged at random, from a fixed seed so a failure repeats: each one either opens and
// reads consistently or raises the layer's error. A crash, a hang or a read past the file
// (under the sanitizer build) fails.
class MutacoesTeste : public testing::Test {
protected:
    void SetUp() override
    {
        dbfteste::CriaTabela(dbf, {{"COD", 'C', 5}, {"VALOR", 'N', 9, 2}, {"DATA", 'D', 8}, {"OBS", 'M', 10}});
        dbfteste::Grava(ntx, dbfteste::CabecalhoNtx("COD+DTOS(DATA)", 13));
        dbf::TabelaDbf t(dbf, QStringLiteral("Produto"));
        dbf::IndiceNtx i(ntx, t.estrutura());
        t.Mantem(&i);
        for (int n = 0; n < 400; ++n)
            t.Inclui({{"COD", QString::number(n * 7919 % 1000)}, {"VALOR", n / 3.0},
                      {"OBS", n % 50 == 0 ? QStringLiteral("memo %1").arg(n) : QString()}});
        originais = {dbfteste::Le(dbf), dbfteste::Le(dbt), dbfteste::Le(ntx)};
    }

    // Opens everything and reads every record in both orders. The walk is bounded by the
    // number of entries a file of that size can hold, so a cycle that slipped through fails.
    void LeTudo()
    {
        dbf::TabelaDbf t(dbf, QStringLiteral("Produto"));
        dbf::IndiceNtx i(ntx, t.estrutura());
        dbf::CursorDbf c(t);
        for (const dbf::IndiceNtx* ordem : {static_cast<const dbf::IndiceNtx*>(nullptr),
                                            static_cast<const dbf::IndiceNtx*>(&i)}) {
            c.DefineOrdem(ordem);
            qint64 passos = 0;
            for (bool ok = c.Primeiro(); ok; ok = c.Proximo()) {
                (void)c.Valor(QStringLiteral("OBS"));
                ASSERT_LT(++passos, 100000) << "a walk that never ends";
            }
        }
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
    for (int rodada = 0; rodada < 500; ++rodada) {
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
            LeTudo();
            ++abertos;
        } catch (const dbf::ErroTabela&) {
            ++recusados;
        }
        ASSERT_FALSE(HasFatalFailure()) << "round " << rodada;
        EXPECT_EQ(dbfteste::Le(arquivos[r.arquivo]), bytes) << "round " << rodada << ": a read wrote";
    }
    EXPECT_GT(abertos, 0);
    EXPECT_GT(recusados, 0);
}

} // namespace
