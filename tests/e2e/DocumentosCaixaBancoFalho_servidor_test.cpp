// A supply, a withdrawal and the day opening typed while the till's database server is down
// (its process killed, the till's database on a private server): each one printed, the
// failure told with the offer to try again, and everything recorded once the server answers
// again, so that the day's register file and withdrawal book agree with the printer's Z; or
// recorded by the till itself once the server answers, with no key typed.
#include "CaixaSemBanco.h"

#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Conexao.h"
#include "harness/ServidorPrivado.h"
#include "harness/ServidorTeste.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace e2e;

namespace {

// The till on the private server, the three documents typed while its process is killed, and
// the server started again before the functions menu closes: `banco` reads it afterwards.
class DocumentosCaixaBancoFalho : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORPANE_EXIGE_SERVIDOR();
        ASSERT_TRUE(servidor.Iniciado()) << servidor.Falha().toStdString();
        sql::ParametrosConexao p;
        ASSERT_NO_FATAL_FAILURE(AbreCaixaNoServidor(servidor, caixa, p));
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
    }

    sql::teste::ServidorPrivado servidor;
    CaixaTeclas caixa;
    std::unique_ptr<TConexaoSql> banco;
};

} // namespace

TEST_F(DocumentosCaixaBancoFalho, ServidorParadoGravaNaVoltaEODiaConfereComAZ)
{
    ASSERT_NO_FATAL_FAILURE(VendaEZConferidas(caixa, *banco));
}

// The till left idle on its sale screen once the server is back: its watch records the noted
// documents by itself, once each, and tells the operator so.
TEST_F(DocumentosCaixaBancoFalho, ServidorDeVoltaGravaSemTecla)
{
    caixa.mensagens.ExpectMatching(kDocumentosGravados, mtInformacao);
    const qsizetype antes = caixa.mensagens.Shown().size();
    caixa.pdv->TimerPendencias()->start();
    const auto linhas = [&] { return ConsultaEm(*banco, QStringLiteral("select DC, Valor from Sangria")).size(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return caixa.mensagens.Shown().size() > antes && linhas() == 3; }, 4 * kEsperaMs))
        << caixa.Diagnostico();
    caixa.mensagens.VerifyAndClear();
    EXPECT_EQ(ConsultaEm(*banco, QStringLiteral("select Valor from Sangria where DC = 'D'")).size(), 1)
        << "the withdrawal, once";
}
