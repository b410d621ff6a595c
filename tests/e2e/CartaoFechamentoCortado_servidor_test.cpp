// A card sale whose closing's commit the death of the till's database server cuts (the
// server's process killed while the printer holds its answer to the close): the card waits,
// pending, with the closing. Once the server is back, the next item records the closing and
// settles its card with it: the voucher printed after the coupon and the card confirmed; the
// next card sale sends its own request, confirmed for its own coupon, and the Z runs with
// nothing pending.
#include "CartaoCortado.h"

#include "harness/ServidorPrivado.h"
#include "harness/ServidorTeste.h"

#include <gtest/gtest.h>

using namespace e2e;

TEST(CartaoFechamentoCortadoServidor, GravadoPeloItemSeguinteComprovanteEConfirmacao)
{
    VORPANE_EXIGE_SERVIDOR();
    sql::teste::ServidorPrivado servidor;
    ASSERT_TRUE(servidor.Iniciado()) << servidor.Falha().toStdString();
    sql::ParametrosConexao p;
    std::unique_ptr<TConexaoSql> con;
    CartaoCortado t;
    ASSERT_NO_FATAL_FAILURE(t.Prepara(
        [&](CaixaTeclas& caixa) {
            AbreCaixaNoServidor(servidor, caixa, p,
                                [&] { TrocaParaTefDiscado(caixa.pasta, TConexaoSql::Conecta(p).get()); });
        },
        [&](const QString& sql) {
            if (!con)
                con = TConexaoSql::Conecta(p);
            return ConsultaEm(*con, sql);
        }));
    ASSERT_NO_FATAL_FAILURE(t.Corta([&] { servidor.Derruba(); }));
    ASSERT_TRUE(servidor.Religa());
    ASSERT_NO_FATAL_FAILURE(t.GravadoConfirmaPeloItemSeguinte());
    ASSERT_NO_FATAL_FAILURE(t.ProximoCartaoEZ());
}
