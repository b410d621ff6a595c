/*
 * Builds databases from SQL scripts that each test writes into a temporary schema folder, then
 * checks the result. The scripts must be on disk before CriaBancoVorpane runs; its last argument
 * chooses whether the demo data is loaded too, and CarregaDadosDemo can load it later over the
 * returned connection. Results are read back with a Consulta, through the fields of
 * ErroCriacaoBanco, or by looking for the database file.
 */
#include "data/firebird/CriadorBanco.h"

#include "data/firebird/Consulta.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using sql::ErroCriacaoBanco;

class CriadorBancoTest : public ::testing::Test {
protected:
    // The file closes when f goes out of scope, so the text is on disk by the time the caller
    // creates the database. ASSERT_TRUE leaves only this helper, not the test that called it.
    void Escreve(const QString& nome, const QString& texto)
    {
        QFile f(schema.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    }
    // Within one test each call gives the same path, so a test can call it again to look for the
    // file or to create over it.
    sql::ParametrosConexao Parametros() const
    {
        sql::ParametrosConexao p;
        p.caminho = bancos.filePath(QStringLiteral("novo.fdb"));
        p.usuario = QStringLiteral("SYSDBA");
        return p;
    }

    QTemporaryDir schema;
    QTemporaryDir bancos;
};

TEST_F(CriadorBancoTest, ArquivosNumeradosEmOrdemEDadosDemoAParte)
{
    // Written before 01_a.sql on purpose: the index needs table A, so creation works only if the
    // scripts run by number and not by the time they were written.
    Escreve(QStringLiteral("02_b.sql"), QStringLiteral("CREATE INDEX IX_A ON A (N);"));
    Escreve(QStringLiteral("01_a.sql"), QStringLiteral("CREATE TABLE A (N VARCHAR(20) NOT NULL PRIMARY KEY);"));
    Escreve(QStringLiteral("leiame.txt"), QStringLiteral("não é script"));
    Escreve(sql::kArquivoDadosDemo,
            QStringLiteral("INSERT INTO A VALUES ('Referência');\nINSERT INTO A VALUES ('b');"));

    auto con = sql::CriaBancoVorpane(Parametros(), schema.path(), true);
    sql::Consulta q(*con, QStringLiteral("select N from A where N = 'Referência'"));
    q.Abre();
    EXPECT_EQ(q.NumLinhas(), 1);
}

TEST_F(CriadorBancoTest, FalhaDizArquivoComandoETextoDoBancoERemoveOArquivo)
{
    Escreve(QStringLiteral("01_a.sql"), QStringLiteral("CREATE TABLE A (N INTEGER NOT NULL PRIMARY KEY);\n\n"
                                                       "CREATE INDEX IX_X ON TABELA_QUE_NAO_HA (N);\n"));
    try {
        sql::CriaBancoVorpane(Parametros(), schema.path(), false);
        FAIL() << "no failure";
    } catch (const ErroCriacaoBanco& e) {
        EXPECT_TRUE(e.arquivo().endsWith(QStringLiteral("01_a.sql, linha 3"))) << e.arquivo().toStdString();
        EXPECT_EQ(e.comando(), QStringLiteral("CREATE INDEX IX_X ON TABELA_QUE_NAO_HA (N)"));
        EXPECT_TRUE(e.motivo().contains(QStringLiteral("IX_X"))) << e.motivo().toStdString();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(e.comando()));
    }
    EXPECT_FALSE(QFileInfo::exists(Parametros().caminho)) << "a half-made database must not stay";
}

TEST_F(CriadorBancoTest, FalhaNosDadosDesfazTodasAsLinhas)
{
    Escreve(QStringLiteral("01_a.sql"), QStringLiteral("CREATE TABLE A (N INTEGER NOT NULL PRIMARY KEY);"));
    // The second insert repeats key 1 and fails, so a count of 0 below shows that the first, valid
    // row was undone with it.
    Escreve(sql::kArquivoDadosDemo, QStringLiteral("INSERT INTO A VALUES (1);\nINSERT INTO A VALUES (1);"));
    auto con = sql::CriaBancoVorpane(Parametros(), schema.path(), false);
    EXPECT_THROW(sql::CarregaDadosDemo(*con, schema.path()), ErroCriacaoBanco);
    sql::Consulta q(*con, QStringLiteral("select count(*) as N from A"));
    q.Abre();
    EXPECT_EQ(q.CampoPorNome(QStringLiteral("N")).Inteiro(), 0);
}

TEST_F(CriadorBancoTest, PastaSemScriptsEBancoExistenteFalham)
{
    EXPECT_THROW(sql::CriaBancoVorpane(Parametros(), schema.path(), false), ErroCriacaoBanco);
    Escreve(QStringLiteral("01_a.sql"), QStringLiteral("CREATE TABLE A (N INTEGER NOT NULL PRIMARY KEY);"));
    sql::CriaBancoVorpane(Parametros(), schema.path(), false);
    EXPECT_THROW(sql::CriaBancoVorpane(Parametros(), schema.path(), false), ErroCriacaoBanco);
    EXPECT_TRUE(QFileInfo::exists(Parametros().caminho)) << "an existing database is never dropped";
}

} // namespace
