// The register file from the data module: the caller's unit is left as it was, whatever
// the import does.
#include "data/firebird/Consulta.h"
#include "platform/CodePage.h"

#include "CadastroTeste.h"
#include "harness/LinhaCadastro.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Counts the group's rows as the given connection sees them, so the answer depends on that
// connection's transaction: its own uncommitted rows count, those of another connection do not.
int Grupos(sql::Conexao& con, const QString& codigo)
{
    sql::Consulta q(con, QStringLiteral("SELECT COUNT(*) AS N FROM GRUPROD WHERE CODGRUPO = :C"));
    q.DefineTexto(QStringLiteral("C"), codigo);
    q.Abre();
    return q.CampoPorNome("N").Inteiro();
}

TEST(ImportaCadastrosModulo, ImportaAParteDaTransacaoDoChamador)
{
    sql::teste::CadastroTeste t;
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("cadastros.txt"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The line becomes group 001. Closing the file flushes it to disk before the import opens it
    // by name.
    f.write(plataforma::ParaCp1252(linhacadastro::Cabecalho() + QStringLiteral("\r\n2001GRUPO\r\n")));
    f.close();

    // The caller's transaction is left open with row 900 pending, to catch an import that commits
    // or rolls back the wrong one.
    t.dm.IniciaTransacao(1);
    sql::Consulta q(*t.dm.RetornaConexaoLocal(), QStringLiteral("INSERT INTO GRUPROD (CODGRUPO) VALUES ('900')"));
    q.Executa();
    t.dm.ImportaCadastrosArquivo(arquivo);

    EXPECT_TRUE(t.dm.TransacaoAtiva());
    EXPECT_FALSE(QFile::exists(arquivo));
    // A second connection sees committed data only, which is what separates the two rows.
    auto outra = t.banco.OutraConexao();
    EXPECT_EQ(Grupos(*outra, QStringLiteral("001")), 1); // committed on its own
    EXPECT_EQ(Grupos(*outra, QStringLiteral("900")), 0); // the caller's row is not
    // Rolling back removes 900 and must leave 001 in place.
    t.dm.DesfazTransacao(1);
    EXPECT_EQ(Grupos(*outra, QStringLiteral("001")), 1);
    EXPECT_EQ(Grupos(*t.dm.RetornaConexaoLocal(), QStringLiteral("900")), 0);
}

} // namespace
