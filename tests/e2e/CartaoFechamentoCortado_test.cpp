// A card sale whose closing the embedded database does not take (its file made immutable
// while the printer holds its answer to the close): the card waits, pending, with the
// closing. Once the file takes writes, the next item (or the till's watch, nothing typed)
// records the closing and settles its card with it: the voucher printed after the coupon and
// the card confirmed; or, the voucher refused and the retry declined, the card undone with its
// coupon named; or, the till left before, by the next start, which also names the coupon. The
// next card sale then sends its own request, confirmed for its own coupon, and the Z runs with
// nothing pending.
#include "CartaoCortado.h"

#include "harness/ArquivoImutavel.h"

#include <gtest/gtest.h>

#include <optional>

using namespace e2e;

namespace {

class CartaoFechamentoCortado : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(t.Prepara(
            [](CaixaTeclas& caixa) {
                TrocaParaTefDiscado(caixa.pasta);
                caixa.Abre();
            },
            [this](const QString& sql) { return t.caixa.Consulta(sql); }));
        const QString banco = t.caixa.pasta.Path(QStringLiteral("VORPANE.FDB"));
        {
            ArquivoImutavel prova(banco);
            if (!prova.Ok())
                GTEST_SKIP() << "this file system or user cannot make a file immutable";
        }
        ASSERT_NO_FATAL_FAILURE(t.Corta([&] { imutavel.emplace(banco); }));
        ASSERT_TRUE(imutavel && imutavel->Ok());
        imutavel->Libera();
    }

    CartaoCortado t;
    std::optional<ArquivoImutavel> imutavel;
};

} // namespace

TEST_F(CartaoFechamentoCortado, GravadoPeloItemSeguinteComprovanteEConfirmacao)
{
    ASSERT_NO_FATAL_FAILURE(t.GravadoConfirmaPeloItemSeguinte());
    ASSERT_NO_FATAL_FAILURE(t.ProximoCartaoEZ());
}

TEST_F(CartaoFechamentoCortado, GravadoPelaVigiaComprovanteEConfirmacao)
{
    ASSERT_NO_FATAL_FAILURE(t.GravadoConfirmaPelaVigia());
    ASSERT_NO_FATAL_FAILURE(t.ProximoCartaoEZ());
}

TEST_F(CartaoFechamentoCortado, ComprovanteRecusadoDesfazENomeiaOCupom)
{
    ASSERT_NO_FATAL_FAILURE(t.GravadoDesfazComComprovanteRecusado());
}

TEST_F(CartaoFechamentoCortado, SaidaAntesDaGravacaoDesfazNoInicioENomeiaOCupom)
{
    ASSERT_NO_FATAL_FAILURE(t.DesfeitoNoInicioSeguinte());
}
