// A supply, a withdrawal and the day opening typed while the till's database server is down
// (its process killed, the till's database on a private server): each one printed, the
// failure told with the offer to try again, and everything recorded once the server answers
// again, so that the day's register file and withdrawal book agree with the printer's Z.
#include "CaixaSemBanco.h"

#include "data/firebird/Conexao.h"
#include "harness/ServidorPrivado.h"
#include "harness/ServidorTeste.h"

#include <gtest/gtest.h>

#include <memory>

using namespace e2e;

TEST(DocumentosCaixaBancoFalho, ServidorParadoGravaNaVoltaEODiaConfereComAZ)
{
    VORPANE_EXIGE_SERVIDOR();
    sql::teste::ServidorPrivado servidor;
    ASSERT_TRUE(servidor.Iniciado()) << servidor.Falha().toStdString();
    sql::ParametrosConexao p;
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(AbreCaixaNoServidor(servidor, caixa, p));
    std::unique_ptr<TConexaoSql> banco;
    bool religado = false;
    ASSERT_NO_FATAL_FAILURE(DocumentosDeCaixaSemBanco(
        caixa, QStringLiteral("Conexão com o banco de dados perdida"), [&] { servidor.Derruba(); },
        [&] { religado = servidor.Religa(); },
        [&]() -> TConexaoSql& {
            if (!banco)
                banco = TConexaoSql::Conecta(p);
            return *banco;
        }));
    ASSERT_TRUE(religado);
    ASSERT_NO_FATAL_FAILURE(VendaEZConferidas(caixa, *banco));
}
