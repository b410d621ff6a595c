// The same as DenominacaoDocumentos_test.cpp with the till's database on a server, as the
// README's "--servidor" switch leaves a till: the second settlement's commit is cut by the
// server's process ended once the paper is out, and the till's watch records the settlement
// from its note once the server answers again.
#include "LiquidacaoNoCartao.h"

#include "harness/ServidorPrivado.h"
#include "harness/ServidorTeste.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

class DenominacaoDocumentosServidor : public ::testing::TestWithParam<Leiame> {};

} // namespace

TEST_P(DenominacaoDocumentosServidor, LiquidacaoNoCartaoGravadaJaOuPelaAnotacao)
{
    VORPANE_EXIGE_SERVIDOR();
    sql::teste::ServidorPrivado servidor;
    ASSERT_TRUE(servidor.Iniciado()) << servidor.Falha().toStdString();
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, GetParam().opcao, {QStringLiteral("--servidor"), servidor.Pasta()}));
    // The database the switch made on the server.
    sql::ParametrosConexao p = servidor.Parametros(QStringLiteral("VORPANE"));
    p.caminho.replace(QStringLiteral("VORPANE.fdb"), QStringLiteral("VORPANE.FDB"));
    bool religado = false;
    LiquidacoesJaEPelaAnotacao(
        caixa, [&] { return TConexaoSql::Conecta(p); }, [&] { servidor.Derruba(); },
        [&] { religado = servidor.Religa(); });
    EXPECT_TRUE(religado);
}

INSTANTIATE_TEST_SUITE_P(Trocas, DenominacaoDocumentosServidor, ::testing::ValuesIn(kLeiame),
                         [](const ::testing::TestParamInfo<Leiame>& i) { return std::string(i.param.nome); });
