/*
 * Checks how connection paths and engine error vectors are classified, and how a connection
 * behaves when its database is missing, new, shut down from another attachment, or removed. The
 * first two tests are tables of cases that open no database; the others set up their own database
 * or path, so no test depends on another.
 */
#include "data/firebird/Conexao.h"

#include "harness/BancoTeste.h"

#include <ibase.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using sql::CategoriaErro;
using sql::Conexao;
using sql::ErroBanco;

TEST(Conexao, CaminhoRemotoOuLocal)
{
    // A single letter before the colon is a drive, not a host: C:\dados is local, while
    // servidor:C:\dados is remote. A UNC path counts as local too.
    const struct {
        const char* caminho;
        bool remoto;
    } casos[] = {
        {"servidor:/dados/loja.fdb", true},
        {"servidor:C:\\dados\\loja.fdb", true},
        {"192.168.0.10/3051:/dados/loja.fdb", true},
        {"inet://servidor/dados/loja.fdb", true},
        {"[::1]:/dados/loja.fdb", true},
        {"C:\\dados\\loja.fdb", false},
        {"/var/lib/loja.fdb", false},
        {"drives/c/dados/loja.fdb", false},
        {"\\\\servidor\\dados\\loja.fdb", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(sql::CaminhoRemoto(QString::fromUtf8(c.caminho)), c.remoto) << c.caminho;
}

TEST(Conexao, CategoriaEmQualquerPontoDoVetor)
{
    // The deciding code need not come first: isc_net_read_err after isc_io_error still gives
    // FalhaRede. A shut-down attachment falls in that same category.
    const struct {
        const char* nome;
        QList<qint64> vetor;
        CategoriaErro categoria;
    } casos[] = {
        {"conflito",
         {isc_deadlock, isc_update_conflict, isc_concurrent_transaction},
         CategoriaErro::ConflitoAtualizacao},
        {"tempo esgotado", {isc_lock_timeout}, CategoriaErro::TempoEsgotado},
        {"chave duplicada no fim", {isc_unique_key_violation, 335545072}, CategoriaErro::ChaveDuplicada},
        {"rede depois de outro", {isc_io_error, isc_net_read_err}, CategoriaErro::FalhaRede},
        {"conexao derrubada", {isc_att_shutdown}, CategoriaErro::FalhaRede},
        {"outra", {isc_dsql_error}, CategoriaErro::Outra},
    };
    for (const auto& c : casos)
        EXPECT_EQ(sql::CategoriaDoVetor(c.vetor), c.categoria) << c.nome;
}

TEST(Conexao, BancoInexistenteDaOTextoDoBancoSemASenha)
{
    QTemporaryDir dir;
    sql::ParametrosConexao p = sql::teste::Parametros(dir.filePath(QStringLiteral("nao-existe.fdb")));
    p.senha = QStringLiteral("senhaSecreta");
    // FAIL returns from the test, so a call that does not throw cannot pass unnoticed.
    try {
        Conexao::Conecta(p);
        FAIL() << "attached to a missing file";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("nao-existe.fdb"))) << e.what();
        EXPECT_FALSE(e.detalhe().contains(QStringLiteral("senhaSecreta")));
    }
}

TEST(Conexao, BancoNovoEDialeto1EmWin1252)
{
    sql::teste::BancoTeste banco;
    EXPECT_TRUE(banco.con().Embutida());
    EXPECT_EQ(sql::teste::Escalar(banco.con(), QStringLiteral("select MON$SQL_DIALECT from MON$DATABASE")), 1);
    sql::Consulta q(banco.con(), QStringLiteral("select RDB$CHARACTER_SET_NAME as CS from RDB$DATABASE"));
    q.Abre();
    // The engine pads this system column with blanks, so the equality also needs Texto to drop
    // them.
    EXPECT_EQ(q.CampoPorNome(QStringLiteral("CS")).Texto(), QStringLiteral("WIN1252"));
}

TEST(Conexao, ConexaoDerrubadaFicaFechada)
{
    sql::teste::BancoTeste banco;
    auto vitima = banco.OutraConexao();
    // Asked through the victim itself, since CURRENT_CONNECTION names the attachment that runs the
    // select.
    const qint64 id = sql::teste::Escalar(*vitima, QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE"));
    // Leaves a transaction open on the victim, which gives its destruction a rollback to attempt
    // and to log.
    vitima->IniciaTransacao();
    // Deleting a row of MON$ATTACHMENTS is how Firebird shuts down another attachment.
    sql::Consulta mata(banco.con(), QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :ID"));
    mata.DefineInteiro(QStringLiteral("ID"), id);
    mata.Executa();
    try {
        sql::teste::Escalar(*vitima, QStringLiteral("select 1 from RDB$DATABASE"));
        FAIL() << "a shut-down attachment still ran a statement";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.falhaRede()) << e.detalhe().toStdString();
    }
    EXPECT_FALSE(vitima->Conectada());
    EXPECT_THROW(sql::teste::Escalar(*vitima, QStringLiteral("select 1 from RDB$DATABASE")), ErroBanco);
    // Capture has to start before the reset, because the rollback failure is only written to
    // stderr and not thrown.
    testing::internal::CaptureStderr();
    vitima.reset();
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("Falha ao desfazer a transação"))
        << "the rollback that failed on the way out is logged";
}

TEST(Conexao, RemoveBancoApagaOArquivo)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("apagar.fdb"));
    auto c = Conexao::CriaBanco(sql::teste::Parametros(caminho), false);
    ASSERT_TRUE(QFile::exists(caminho));
    c->RemoveBanco();
    EXPECT_FALSE(QFile::exists(caminho));
    EXPECT_FALSE(c->Conectada());
}

} // namespace
