// The settlement cut at each of its prints, as in LiquidacaoInterrompida_test.cpp, with the
// till's database on a private server: the killed till's transaction dies with its
// attachment, and the next start records the settlement whose receipt printed. And the voucher
// the printer refuses while the till runs, on the same server: the settlement is recorded at
// once. And a card sale killed between its coupon and its card's confirmation, as there.
#include "LiquidacaoCortada.h"

#include "harness/ServidorPrivado.h"
#include "harness/ServidorTeste.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

class LiquidacaoInterrompidaServidor : public ::testing::TestWithParam<PontoLiquidacao> {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsEmpty("VORPANE_LIQUIDACAO_INTERROMPIDA"))
            GTEST_SKIP() << "the child runs only its own test";
        VORPANE_EXIGE_SERVIDOR();
        servidor = std::make_unique<sql::teste::ServidorPrivado>();
        ASSERT_TRUE(servidor->Iniciado()) << servidor->Falha().toStdString();
        ASSERT_NO_FATAL_FAILURE(liquidacao.Prepara(servidor.get(), GetParam().cartao));
    }

    std::unique_ptr<sql::teste::ServidorPrivado> servidor;
    LiquidacaoCortada liquidacao;
};

} // namespace

TEST_P(LiquidacaoInterrompidaServidor, ReciboNoPapelTemALiquidacaoGravadaNoInicio)
{
    LiquidacaoCortadaNoPonto(liquidacao, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Pontos, LiquidacaoInterrompidaServidor, ::testing::ValuesIn(kPontosLiquidacao),
                         [](const ::testing::TestParamInfo<PontoLiquidacao>& info) {
                             return std::string(info.param.nome);
                         });

// A card sale cut at each point, on the same fixture.
class VendaCartaoInterrompidaServidor : public LiquidacaoInterrompidaServidor {};

TEST_P(VendaCartaoInterrompidaServidor, DesfeitaNoInicioNomeiaOCupom)
{
    VendaCortadaNoPonto(liquidacao, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Pontos, VendaCartaoInterrompidaServidor, ::testing::ValuesIn(kPontosVendaCartao),
                         [](const ::testing::TestParamInfo<PontoLiquidacao>& info) {
                             return std::string(info.param.nome);
                         });

TEST(LiquidacaoServidorPorTeclas, VinculadoRecusadoGravaALiquidacao)
{
    if (!qEnvironmentVariableIsEmpty("VORPANE_LIQUIDACAO_INTERROMPIDA"))
        GTEST_SKIP() << "the child runs only its own test";
    VORPANE_EXIGE_SERVIDOR();
    sql::teste::ServidorPrivado servidor;
    ASSERT_TRUE(servidor.Iniciado()) << servidor.Falha().toStdString();
    sql::ParametrosConexao p;
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(AbreCaixaNoServidor(servidor, caixa, p));
    VinculadoRecusadoGravaALiquidacao(caixa, *TConexaoSql::Conecta(p));
}
