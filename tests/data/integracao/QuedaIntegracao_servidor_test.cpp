// A till killed in the middle of an upload: the next upload finishes it with every row on
// the server once, none left locally, the stock moved once and nothing left in limbo.
#include "IntegracaoTeste.h"

#include "harness/ChildTest.h"

#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace integracao::teste;
using Etapa = TDmIntegracao::Etapa;

// The first variable both switches the child on and carries the point where it dies; the other two
// carry the paths of the databases.
const char* const kFilho = "VORPANE_QUEDA_INTEGRACAO";
const char* const kLocal = "VORPANE_QUEDA_INTEGRACAO_LOCAL";
const char* const kServidor = "VORPANE_QUEDA_INTEGRACAO_SERVIDOR";

// The child: uploads and kills itself (SIGKILL) where the marker says, "TABLE:stage".
TEST(QuedaIntegracaoFilho, MorreNoGancho)
{
    // In an ordinary run of the test program the variable is not set, and the child must not kill
    // that process.
    if (qEnvironmentVariableIsEmpty(kFilho))
        GTEST_SKIP() << "run by QuedaIntegracaoTest";
    const QStringList alvo = qEnvironmentVariable(kFilho).split(u':');
    TDmIntegracao::Ligacoes l;
    l.local = sql::teste::Parametros(qEnvironmentVariable(kLocal));
    l.servidor = sql::teste::ParametrosServidor();
    l.servidor.caminho = qEnvironmentVariable(kServidor);
    // Company and till must equal those the parent gives to DescricaoUnidade, or it would look for
    // the limbo under another description.
    l.empresa = QStringLiteral("01");
    l.pdv = QStringLiteral("01");
    TDmIntegracao dm(l);
    dm.DefineGancho([&](const QString& tabela, Etapa etapa) {
        // SIGKILL cannot be caught, so no destructor or rollback runs and the databases are left
        // as a sudden stop leaves them.
        if (tabela == alvo.value(0) && int(etapa) == alvo.value(1).toInt())
            std::raise(SIGKILL);
    });
    dm.AtualizaServidor(true);
    // Reached if the hook did not fire; the child then ends without a crash and the parent's check
    // stops the case.
    ADD_FAILURE() << "the upload ended without reaching its hook";
}

// What the parent does to the limbo the child left before the next upload, to reach the
// other states a crash can leave.
enum class Ajuste { Nenhum, LocalJaConfirmado, ServidorNuncaPreparado };

// One crash point: the table being uploaded, the stage reached, and what the parent changes before
// the next upload.
struct Caso {
    const char* tabela;
    Etapa etapa;
    Ajuste ajuste;
};

class QuedaIntegracaoTest : public ::testing::TestWithParam<Caso> {
protected:
    static void SetUpTestSuite()
    {
        if (sql::teste::FaltaServidor().isEmpty())
            servidor = new TestDatabase(sql::teste::ParametrosServidor());
    }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
    }
    void SetUp() override
    {
        VORPANE_EXIGE_SERVIDOR();
        // Emptied before each case and not after, so a case that stopped halfway leaves no rows
        // for the next one to count.
        for (const char* t : {"MVGERAL", "MOVIMEN", "VENDPDV", "PRODUTO", "COMPPROD"})
            servidor->con().ExecutaDireto(QStringLiteral("DELETE FROM ") + t);
        EstoqueServidor(*servidor, 10);
    }

    static TestDatabase* servidor;
};

TestDatabase* QuedaIntegracaoTest::servidor = nullptr;

// Counts over the whole database, not for one unit's description, so a transaction left under
// another description shows too.
qint64 EmLimbo(sql::Conexao& c)
{
    return sql::teste::Escalar(c, "select count(*) from RDB$TRANSACTIONS where RDB$TRANSACTION_STATE = 1");
}

// Fills a till, lets a child process die during its upload, adjusts what it left if the case asks,
// then uploads again and counts both sides.
TEST_P(QuedaIntegracaoTest, ProximaAtualizacaoTerminaSemDuplicar)
{
    const Caso caso = GetParam();
    TestDatabase local;
    local.Insere("MVGERAL", {{{"IDMVGERAL", 1},
                              {"CODEMPRESA", "01"},
                              {"DT_MOVIMENTO", kDia},
                              {"TIPOAGENTE", "C"},
                              {"CODIGOAGENTE", "1"},
                              {"TIPOMOV", "51"},
                              {"DOCUMENTO", "000101"},
                              {"CODPROD", "P1"},
                              {"CODGRADE", "0000"},
                              {"QUANTIDADE", 2.0}}});
    local.Insere("MOVIMEN", {{{"NUMORD", "L1"}, {"CODEMPRESA", "01"}, {"HISTORICO", "VENDA"}}});
    // No case kills at VENDPDV; its row shows that the next upload also brings the other tables
    // through.
    local.Insere("VENDPDV", {Com(Cupom("000101"), {{"ITEM", "001"}})});
    // Kept before closing, since the parameters are needed again for the child and for each later
    // connection.
    const sql::ParametrosConexao parametros = local.Parametros();
    local.Fecha(); // an embedded database admits one process at a time

    // The child inherits the environment, so this must come before it starts.
    qputenv(kLocal, parametros.caminho.toUtf8());
    qputenv(kServidor, servidor->Caminho().toUtf8());
    const ChildRun filho =
        RunChildTest(kFilho, QStringLiteral("QuedaIntegracaoFilho.MorreNoGancho"), QFileInfo(parametros.caminho).path(),
                     30000, QStringLiteral("%1:%2").arg(QLatin1String(caso.tabela)).arg(int(caso.etapa)));
    // A child that skipped or ended normally would leave nothing to recover, and the checks below
    // would pass without proving recovery.
    ASSERT_TRUE(filho.crashed) << filho.output.toStdString();

    const QString descricao = integracao::DescricaoUnidade("01", "01", QLatin1String(caso.tabela));
    {
        auto con = sql::Conexao::Conecta(parametros);
        if (caso.ajuste == Ajuste::LocalJaConfirmado) {
            // Commits the till's half, so its rows are gone and the server's half is still in
            // limbo. The next upload must commit that half, or the rows would be lost. The count
            // of 1 proves the child had prepared it.
            ASSERT_EQ(con->ResolveTransacoesEmLimbo(descricao, true), 1);
        } else if (caso.ajuste == Ajuste::ServidorNuncaPreparado) {
            // Rolls back the server's half, leaving the till's alone in limbo. The next upload
            // must undo that one and send the rows again.
            ASSERT_EQ(servidor->con().ResolveTransacoesEmLimbo(descricao, false), 1);
        }
    }
    {
        TDmIntegracao dm(TDmIntegracao::Ligacoes{parametros, servidor->Parametros(), "01", "01"});
        ASSERT_TRUE(dm.AtualizaServidor(true));
    }
    auto con = sql::Conexao::Conecta(parametros);
    for (const char* t : {"MVGERAL", "MOVIMEN", "VENDPDV"}) {
        EXPECT_EQ(sql::teste::Escalar(*con, QStringLiteral("select count(*) from ") + t), 0) << t;
        EXPECT_EQ(Conta(*servidor, t), 1) << t;
    }
    // One posting gives 8; a lost movement would leave 10 and a repeated one 6.
    EXPECT_EQ(Estoque(*servidor), 8);
    EXPECT_EQ(EmLimbo(*con), 0);
    EXPECT_EQ(EmLimbo(servidor->con()), 0);
}

// The adjustments go with Preparada, because both need a transaction in limbo to resolve. At
// AntesPreparar nothing is prepared yet and the rows must go again; at Confirmada they have gone
// and must not. MVGERAL also tests the stock.
INSTANTIATE_TEST_SUITE_P(Ganchos, QuedaIntegracaoTest,
                         ::testing::Values(Caso{"MVGERAL", Etapa::AntesPreparar, Ajuste::Nenhum},
                                           Caso{"MVGERAL", Etapa::Preparada, Ajuste::Nenhum},
                                           Caso{"MVGERAL", Etapa::Preparada, Ajuste::LocalJaConfirmado},
                                           Caso{"MVGERAL", Etapa::Preparada, Ajuste::ServidorNuncaPreparado},
                                           Caso{"MVGERAL", Etapa::Confirmada, Ajuste::Nenhum},
                                           Caso{"MOVIMEN", Etapa::AntesPreparar, Ajuste::Nenhum},
                                           Caso{"MOVIMEN", Etapa::Preparada, Ajuste::Nenhum},
                                           Caso{"MOVIMEN", Etapa::Preparada, Ajuste::LocalJaConfirmado},
                                           Caso{"MOVIMEN", Etapa::Confirmada, Ajuste::Nenhum}));

} // namespace
