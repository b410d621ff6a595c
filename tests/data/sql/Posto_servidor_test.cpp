// Two tills and the pump controller as three parties of one server database: the controller
// is a process of its own (bombasim), each till an attachment of its own.
#include "PostoTeste.h"
#include "harness/ServidorTeste.h"

#include "harness/MessageScript.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using sql::teste::PostoTeste;

QStringList Horas(const TColAbastecimento* lista)
{
    QStringList r;
    for (int i = 0; lista && i < lista->Count(); ++i)
        r << lista->GetItem(i)->GetHora();
    return r;
}

class PostoServidorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORPANE_EXIGE_SERVIDOR();
        t = std::make_unique<PostoTeste>(sql::teste::ParametrosServidor());
    }

    // Runs the controller's script in its own process; it reads the password from the
    // server's password file, which its environment names.
    void Controlador(const QString& roteiro)
    {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile arquivo(dir.filePath(QStringLiteral("roteiro.txt")));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(roteiro.toUtf8());
        arquivo.close();
        QProcess p;
        p.start(QStringLiteral(VORPANE_PASTA_BIN "/bombasim"), {t->v.banco.Caminho(), arquivo.fileName()});
        ASSERT_TRUE(p.waitForFinished(30000)) << "bombasim did not end";
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    std::unique_ptr<PostoTeste> t;
};

TEST_F(PostoServidorTest, OSegundoCaixaRecusaOAbastecimentoQueOPrimeiroVendeu)
{
    Controlador(QStringLiteral("abastece 01/01 10 15/03/2024 08:00:00\n"
                               "abastece 01/01 11 15/03/2024 08:05:00\n"
                               "abastece 01/01 12,5 15/03/2024 08:10:00\n"
                               "status 01/01 A\n"));
    auto conexaoB = t->v.banco.OutraConexao();
    TDmFireBird caixaB;
    caixaB.TrocaConexao(conexaoB.get(), t->v.banco.Caminho());
    auto deA = t->dm().BuscaAbastecimentosBico(QStringLiteral("01/01"));
    auto deB = caixaB.BuscaAbastecimentosBico(QStringLiteral("01/01"));
    ASSERT_EQ(Horas(deB.get()), (QStringList{"08:10:00", "08:05:00", "08:00:00"}));
    EXPECT_DOUBLE_EQ(deB->GetItem(0)->GetEncerranteInicial(), 21) << "the controller's running totaliser";
    QString status;
    caixaB.BuscaStatusBico(QStringLiteral("01/01"), status);
    EXPECT_EQ(status, QStringLiteral("A"));

    // Till A sells the 08:05 fuelling; till B, with every fuelling in its list, comes second.
    TColAbastecimento vendaA;
    vendaA.Add(PostoTeste::Chave(QStringLiteral("01/01"), QStringLiteral("08:05:00")));
    caixaB.IniciaTransacao(1);
    t->dm().IniciaTransacao(1);
    EXPECT_TRUE(t->dm().ExcluiAbastecimento(vendaA));
    t->dm().ConfirmaTransacao(1);
    {
        // Inside till B's transaction the refusal comes back to be told after the rollback.
        MessageScript nenhuma;
        try {
            caixaB.ExcluiAbastecimento(*deB);
            ADD_FAILURE() << "the refusal was not raised";
        } catch (const ErroBancoDados& e) {
            EXPECT_TRUE(e.Texto().contains(
                QRegularExpression(QStringLiteral("^Erro ao tentar deletar o abastecimento vendido Registros\\. "
                                                  ".*01/01.*15/03/2024.*08:05:00"))))
                << e.what();
        }
    }
    caixaB.ConfirmaTransacao(1);
    EXPECT_EQ(Horas(t->dm().BuscaAbastecimentosBico(QString()).get()), (QStringList{"08:10:00", "08:00:00"}));

    // A fuelling the controller commits while till B is inside an item step.
    caixaB.IniciaTransacao(1);
    Controlador(QStringLiteral("abastece 01/03 5 15/03/2024 09:00:00\n"));
    EXPECT_EQ(Horas(caixaB.BuscaAbastecimentosBico(QString()).get()),
              (QStringList{"09:00:00", "08:10:00", "08:00:00"}));
    caixaB.DesfazTransacao(1);
}

} // namespace
