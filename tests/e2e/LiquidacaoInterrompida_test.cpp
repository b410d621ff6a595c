// A receivable settled by keys from the functions menu, the till killed at each of its prints:
// before the receipt ran, with the receipt's answer held (the printer printed it, the till
// never heard), before its linked voucher, while the voucher is open, and with the voucher's
// answer held before the commit. A child process runs the real program on the embedded
// database and is killed there; the program then starts again on the same folder. A receipt
// on the paper has its settlement recorded at that start from what was noted before the
// print, and the operator is told not to settle again; a receipt never printed leaves the
// documents open, which the operator is told. A settlement paid by card and killed after its
// receipt, or with its card's voucher printed and unanswered, has its card undone by that
// start: it paid nothing, the documents stay open, and the one message says so. A further
// start has nothing left to say. A card sale killed between its coupon and its card's
// confirmation has its card undone by the next start, which names the coupon, stays as printed.
#include "LiquidacaoCortada.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

class LiquidacaoInterrompida : public ::testing::TestWithParam<PontoLiquidacao> {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsEmpty("VORPANE_LIQUIDACAO_INTERROMPIDA"))
            GTEST_SKIP() << "the child runs only its own test";
        ASSERT_NO_FATAL_FAILURE(liquidacao.Prepara(nullptr, GetParam().cartao));
    }

    LiquidacaoCortada liquidacao;
};

} // namespace

TEST_P(LiquidacaoInterrompida, ReciboNoPapelTemALiquidacaoGravadaNoInicio)
{
    LiquidacaoCortadaNoPonto(liquidacao, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Pontos, LiquidacaoInterrompida, ::testing::ValuesIn(kPontosLiquidacao),
                         [](const ::testing::TestParamInfo<PontoLiquidacao>& info) {
                             return std::string(info.param.nome);
                         });

// A card sale cut at each point, on the same fixture.
class VendaCartaoInterrompida : public LiquidacaoInterrompida {};

TEST_P(VendaCartaoInterrompida, DesfeitaNoInicioNomeiaOCupom)
{
    VendaCortadaNoPonto(liquidacao, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Pontos, VendaCartaoInterrompida, ::testing::ValuesIn(kPontosVendaCartao),
                         [](const ::testing::TestParamInfo<PontoLiquidacao>& info) {
                             return std::string(info.param.nome);
                         });
