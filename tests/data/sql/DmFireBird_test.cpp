// The data module's shell on an embedded database: construction, generators and small
// readings, the sale step's transaction, the server's availability without a server, and
// the search model.
#include "data/sql/uDmFireBird.h"

#include "core/interfaces/GuardaTransacao.h"
#include "core/registros/classServicoTim.h"
#include "data/firebird/DataSetPesquisa.h"

#include "ModuloTeste.h"
#include "harness/BaseFolder.h"
#include "harness/MessageScript.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using sql::teste::Escalar;
using sql::teste::Marca;
using sql::teste::ModuloTeste;

// Adds a row with N filled in, through the module's work connection. Inside a transaction the row
// waits for the outermost commit; with none running it is visible to other connections at once.
void Insere(TDmFireBird& dm, int n)
{
    auto q = dm.CriaQuery(QStringLiteral("insert into MARCA (ORIGEM, N) values ('ITEM', :PN)"));
    q->DefineInteiro(QStringLiteral("PN"), n);
    q->Executa();
}

// Code and description (null for none) of each product.
void InsereProdutos(ModuloTeste& m, std::initializer_list<std::pair<const char*, const char*>> produtos)
{
    std::vector<TestDatabase::Linha> linhas;
    for (const auto& [codigo, descricao] : produtos)
        linhas.push_back(
            {{QStringLiteral("CodProd"), QString::fromUtf8(codigo)},
             {QStringLiteral("Descricao"), descricao ? QVariant(QString::fromUtf8(descricao)) : QVariant()}});
    m.banco.Insere(QStringLiteral("Produto"), linhas);
}

// Fixture whose module is already created when the test body starts. A test that must insert rows
// or change settings before Cria uses a plain TEST with its own ModuloTeste instead.
class DmFireBirdTest : public ::testing::Test {
protected:
    void SetUp() override { m.Cria(); }
    // Seen from another attachment: only committed rows.
    qint64 ItensGravados()
    {
        // The filter on N skips the row that marks the database's origin, which has no number, so
        // the count starts at 0.
        return Escalar(*m.banco.OutraConexao(), QStringLiteral("select count(*) from MARCA where N is not null"));
    }

    ModuloTeste m;
};

TEST_F(DmFireBirdTest, GeradoresDoTefEDaSolicitacao)
{
    // Starts with other text to show that the call replaces the contents and does not append to
    // them.
    QString id = QStringLiteral("lixo");
    m.dm.GeraIdentificadorTef(id);
    // The generator's number is padded with zeros to ten digits.
    EXPECT_EQ(id, QStringLiteral("0000000001"));
    m.dm.GeraIdentificadorTef(id);
    EXPECT_EQ(id, QStringLiteral("0000000002"));

    // RetornaCodigoSolicitacao reads the current value, while GeraCodigoSolicitacao advances first
    // and returns the new one: 0, 0, then 1, 2, and a last reading of 2.
    EXPECT_EQ(m.dm.RetornaCodigoSolicitacao(), 0);
    EXPECT_EQ(m.dm.RetornaCodigoSolicitacao(), 0) << "reading does not advance";
    EXPECT_EQ(m.dm.GeraCodigoSolicitacao(), 1);
    EXPECT_EQ(m.dm.GeraCodigoSolicitacao(), 2);
    EXPECT_EQ(m.dm.RetornaCodigoSolicitacao(), 2);
}

TEST_F(DmFireBirdTest, SemGeradorDoTefAvisaComOMotivoEDevolveVazio)
{
    // Without its generator the next identifier request must fail in the database.
    m.banco.con().ExecutaDireto(QStringLiteral("DROP GENERATOR G_NUMIDENTTEF"));
    QString motivo; // the database's own reason for the same statement
    try {
        // The failing statement runs on a separate connection, away from the one the module works
        // on. Taking the reason from the database keeps its wording out of the test.
        const auto outra = m.banco.OutraConexao();
        sql::Consulta q(*outra, QStringLiteral("SELECT GEN_ID(G_NUMIDENTTEF,1) AS NUMIDENTTEF FROM RDB$DATABASE"));
        q.Abre();
    } catch (const sql::ErroBanco& e) {
        motivo = e.mensagem();
    }
    // Also proves that the statement failed: without an exception motivo would still be empty.
    ASSERT_TRUE(motivo.contains(QStringLiteral("G_NUMIDENTTEF"))) << motivo.toStdString();
    MessageScript script;
    script.Expect(QStringLiteral("Ocorreu um erro na tentativa de gerar o identificador do TEF.\n") + motivo, mtAlerta);
    // Filled beforehand, so the empty result shows that a failure clears the old identifier and
    // does not leave it to be used again.
    QString id = QStringLiteral("anterior");
    m.dm.GeraIdentificadorTef(id);
    EXPECT_TRUE(id.isEmpty());
}

TEST_F(DmFireBirdTest, TipoDavDaParaTlm)
{
    EXPECT_EQ(m.dm.BuscaTipoDav(), 0) << "no row";
    m.banco.Insere(QStringLiteral("ParaTlm"), {{{QStringLiteral("Id"), 1}, {QStringLiteral("tipodav"), 2}}});
    // The row was added after Cria and is still seen, so the value is read at the call and not
    // kept from creation.
    EXPECT_EQ(m.dm.BuscaTipoDav(), 2);
}

TEST(DmFireBird, ServicosDaOperadoraSaoOsProdutosSTEmOrdem)
{
    ModuloTeste m;
    // XST1 contains ST but does not begin with it, so it must stay out. ST02 is inserted before
    // ST01, so the order cannot come from insertion.
    InsereProdutos(m, {{"ST02", "Recarga 20"}, {"XST1", "Outro"}, {"ST01", "Recarga 10"}});
    m.Cria();
    const TColServicosTim& s = *m.dm.ServicosOperadora();
    ASSERT_EQ(s.Count(), 2);
    EXPECT_EQ(s.GetItem(0)->GetCodigo(), QStringLiteral("ST01"));
    EXPECT_EQ(s.GetItem(1)->GetDescricao(), QStringLiteral("Recarga 20"));
}

// A table whose reading would complain: it must not be read after the failed connect.
class DmComParametros : public TDmFireBird {
public:
    // Shows a message in place of reading. The tests expect only the connection message, so a call
    // to this method would add one that the script does not expect.
    void CarregaParametros(TParamsEcf&) override { MostraMensagem(QStringLiteral("Tabela PARAMECF"), mtErro); }
};

TEST(DmFireBird, BancoLocalAusenteAvisaUmaVezEPedeTermino)
{
    QTemporaryDir vazio;
    sql::teste::ContextoModulo contexto;
    // The path lies in a new, empty temporary folder, so the file cannot exist.
    contexto.params().Conexao.CAMINHO = vazio.filePath(QStringLiteral("nao-ha.fdb"));
    contexto.params().Conexao.USER = QStringLiteral("SYSDBA");
    MessageScript script;
    // A carriage return parts the general sentence from the cause.
    script.Expect(QStringLiteral("Não foi possível conectar ao banco de dados no diretório informado!\r"
                                 "O arquivo do banco de dados %1 não existe.")
                      .arg(contexto.params().Conexao.CAMINHO),
                  mtInformacao);
    // Declared after the context and the script, so it is destroyed before them.
    DmComParametros dm;
    dm.Create();
    script.VerifyAndClear();
    EXPECT_TRUE(TerminoSolicitado());
    // The request for the end is counted as well, because asking twice would also leave
    // TerminoSolicitado true.
    EXPECT_EQ(contexto.pedidosTermino, 1);
    // Even after the failure the connection object and the list of services exist, closed and
    // empty, so callers can still use the pointers.
    EXPECT_FALSE(dm.RetornaConexaoLocal()->Conectada());
    EXPECT_TRUE(dm.ServicosOperadora()->Vazia());
}

// Each way the database can be missing or refuse: the one message, its cause on its own
// line, and the end of the program asked for once.
TEST(DmFireBird, FalhaAoConectarDizACausa)
{
    QTemporaryDir pasta;
    // Writes a file in the temporary folder and returns its full path. The QFile is closed when
    // the lambda returns, so the bytes are on disk before a module opens the file.
    auto arquivo = [&](const char* nome, const QByteArray& bytes) {
        QFile f(pasta.filePath(QString::fromLatin1(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The first four cases leave the path empty, and the cause then lies in the settings file; the
    // others give a path and have no settings file. As causa is a regular expression, literal
    // brackets in it must be escaped.
    const struct {
        const char* nome;
        QString caminho;
        QString causa;  // a regular expression
        QByteArray ini; // the settings file; "-": none
    } casos[] = {
        {"no settings file", QString(), QStringLiteral("VorpaneECF.Ini não existe"), "-"},
        {"empty settings file", QString(), QStringLiteral("VorpaneECF.Ini está vazio"), ""},
        {"UTF-16 settings file", QString(), QStringLiteral("VorpaneECF.Ini está em UTF-16"), "\xFF\xFE[\0C\0"},
        {"no path", QString(), QStringLiteral("\\[CONEXAO\\] CAMINHO\\) não está configurado em .*VorpaneECF.Ini"),
         "[CONEXAO]\r\nUSER=SYSDBA\r\n"},
        {"missing file", pasta.filePath(QStringLiteral("nao-ha.fdb")), QStringLiteral("nao-ha.fdb não existe"), "-"},
        {"a folder", pasta.path(), QStringLiteral("não é um arquivo"), "-"},
        {"empty file", arquivo("vazio.fdb", {}), QStringLiteral("vazio.fdb não é um banco de dados válido"), "-"},
        {"not a database", arquivo("texto.fdb", QByteArray(8192, 'x')),
         QStringLiteral("texto.fdb não é um banco de dados válido"), "-"},
        {"server refuses", QStringLiteral("127.0.0.1/1:/tmp/x.fdb"),
         QStringLiteral("servidor do banco de dados \\(127.0.0.1, porta 1\\) recusou a conexão ou não respondeu"), "-"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sql::teste::ContextoModulo contexto;
        TempBaseFolder base; // after the module's context, which sets a base folder of its own
        // An empty ini still writes a file: an empty settings file and a missing one have
        // different causes.
        if (c.ini != "-")
            base.WriteBytes(QStringLiteral("VorpaneECF.Ini"), c.ini);
        contexto.params().Conexao.CAMINHO = c.caminho;
        contexto.params().Conexao.USER = QStringLiteral("SYSDBA");
        MessageScript script;
        // After the fixed sentence and one carriage return, only characters other than a carriage
        // return may precede the cause, so it has to begin on the second line.
        script.ExpectMatching(
            QStringLiteral("^Não foi possível conectar ao banco de dados no diretório informado!\r[^\r]*") + c.causa,
            mtInformacao);
        DmComParametros dm;
        dm.Create();
        script.VerifyAndClear();
        // Each case has its own context, so the count starts again from zero.
        EXPECT_EQ(contexto.pedidosTermino, 1);
    }
}

TEST_F(DmFireBirdTest, SoQuemAbriuATransacaoAEncerra)
{
    m.dm.IniciaTransacao(1);
    m.dm.IniciaTransacao(1); // a nested step
    Insere(m.dm, 1);
    // Two starts make two levels. This commit closes the inner one and the row stays invisible to
    // others; the next commit closes the outer one and writes it.
    m.dm.ConfirmaTransacao(1);
    EXPECT_EQ(ItensGravados(), 0) << "the inner commit only closes its level";
    EXPECT_TRUE(m.dm.TransacaoAtiva()) << "the item step waits while another section's unit runs";
    m.dm.ConfirmaTransacao(1);
    EXPECT_EQ(ItensGravados(), 1);
    EXPECT_FALSE(m.dm.TransacaoAtiva());

    m.dm.DesfazTransacao(1); // none running: nothing happens
    m.dm.IniciaTransacao(1);
    m.dm.IniciaTransacao(1);
    Insere(m.dm, 2);
    // A rollback at the inner level undoes the whole unit, not just its own step. The unit then
    // stays closed to statements until the outer level ends it.
    m.dm.DesfazTransacao(1);
    EXPECT_THROW(Insere(m.dm, 3), sql::ErroBanco) << "nothing runs in an undone unit";
    // This call throws, but it also ends the outer level; that is why the insert of row 4 works.
    EXPECT_THROW(m.dm.ConfirmaTransacao(1), sql::ErroBanco) << "the inner rollback undid the unit";
    // Row 1 from the first unit is the only one: row 2 was undone and row 3 was refused.
    EXPECT_EQ(ItensGravados(), 1);
    Insere(m.dm, 4); // the unit is over: statements run again
    // Rows 1 and 4. The last one needed no commit, as no transaction was running.
    EXPECT_EQ(ItensGravados(), 2);
}

TEST_F(DmFireBirdTest, GuardaDesfazQuandoUmaExcecaoDeixaOEscopo)
{
    try {
        // The guard starts a transaction when built and undoes it when destroyed without Confirma,
        // which is what happens while the exception unwinds this scope.
        TGuardaTransacao t(m.dm);
        Insere(m.dm, 1);
        {
            TGuardaTransacao interna(m.dm);
            Insere(m.dm, 2);
            // Confirms only the inner level, so row 2 is still lost together with row 1 when the
            // outer guard goes.
            interna.Confirma();
        }
        throw std::runtime_error("impressora não respondeu");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ItensGravados(), 0);
    EXPECT_FALSE(m.dm.RetornaConexaoLocal()->EmTransacao());

    {
        TGuardaTransacao t(m.dm);
        Insere(m.dm, 1);
        t.Confirma();
    }
    // Exactly one row: the confirmed guard wrote its own, and nothing was left over from the block
    // that threw.
    EXPECT_EQ(ItensGravados(), 1);
}

// The item is named only while the item step records one: a withdrawal or a cancellation
// that cannot open its transaction involves no item.
TEST_F(DmFireBirdTest, TransacaoQueNaoAbreNomeiaOItemSoNaGravacaoDoItem)
{
    // The index counts from zero and the message from one, in three digits: index 2 is shown as
    // item 003.
    ControlePDV()->SetIndiceItem(2);
    // With the connection closed, starting a transaction is certain to fail.
    m.dm.DesconectaBancoLocal();
    for (const bool gravandoItem : {true, false}) {
        SCOPED_TRACE(gravandoItem ? "item step" : "another step");
        ControlePDV()->SetGravandoItem(gravandoItem);
        try {
            m.dm.IniciaTransacao(1);
            // Records the failure without leaving the test, so the flag is still put back at the
            // end.
            ADD_FAILURE() << "started on a closed connection";
        } catch (const ErroBancoDados& e) {
            // The text has three parts: the general sentence, the item line only while an item is
            // being recorded, and the reason from the connection.
            EXPECT_EQ(e.Texto(), QStringLiteral("O Sistema Não conseguiu abrir a transação\n")
                                     + (gravandoItem ? QStringLiteral("durante a gravação do ítem:003\n") : QString())
                                     + QStringLiteral("A conexão com o banco de dados está fechada."));
        }
        m.dm.DesfazTransacao(1); // after a failed start: harmless
    }
    // The flag lives in ControlePDV and not in the fixture, so the test puts it back itself.
    ControlePDV()->SetGravandoItem(false);
}

TEST(DmFireBird, DisponibilidadeDoServidorSemServidor)
{
    QTemporaryDir pasta;
    const QString outroBanco = pasta.filePath(QStringLiteral("servidor.fdb"));
    // The connection returned by CriaBanco is a temporary that closes at the end of this
    // statement. The marked database file stays in the folder for the modules to open.
    sql::teste::CriaMarca(*TConexaoSql::CriaBanco(sql::teste::Parametros(outroBanco), false),
                          QStringLiteral("SERVIDOR"));
    struct Caso {
        const char* nome;
        QString caminhoServidor;
        QString atualizaEst;
        bool sondaResponde;
        bool disponivel;
        QStringList sondados;
    };
    // Placeholder for a path not known yet: each case gets its own local database, and the loop
    // puts that path in its place.
    const QString caminhoLocal = QStringLiteral("<local>");
    // Only paths that name a host are probed. A plain path depends on the file alone, so the
    // existing one is available although its probe is silent. A port in the path is used,
    // servidor.loja/3051 giving servidor.loja:3051; without one, Firebird's default 3050 applies.
    const Caso casos[] = {
        {"sem servidor", {}, {}, true, false, {}},
        {"caminhos iguais", caminhoLocal, {}, true, false, {}},
        {"AtualizaEst S", outroBanco, QStringLiteral("S"), true, false, {}},
        {"remoto sem resposta",
         QStringLiteral("servidor.loja/3051:/dados/vorpane.fdb"),
         {},
         false,
         false,
         {QStringLiteral("servidor.loja:3051")}},
        {"remoto url sem resposta",
         QStringLiteral("inet://10.0.0.9/vorpane"),
         {},
         false,
         false,
         {QStringLiteral("10.0.0.9:3050")}},
        {"caminho simples ausente", pasta.filePath(QStringLiteral("nao-ha.fdb")), {}, true, false, {}},
        {"caminho simples existente", outroBanco, {}, false, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ModuloTeste m;
        m.params().ConexaoServ.CAMINHO = c.caminhoServidor == caminhoLocal ? m.banco.Caminho() : c.caminhoServidor;
        m.params().ConexaoServ.USER = QStringLiteral("SYSDBA");
        // AtualizaEst is database-held: the parameter tables are read when the module is made.
        if (!c.atualizaEst.isEmpty())
            m.banco.Insere(QStringLiteral("PARAMECF"),
                           {{{QStringLiteral("CODEMPRESA"), m.params().LocalConfig.CODEMPRESA},
                             {QStringLiteral("ATUALIZAEST"), c.atualizaEst}}});
        // Like the settings above, the probe's answer must be in place before Cria.
        m.sondaResponde = c.sondaResponde;
        m.Cria();
        EXPECT_EQ(m.dm.ServidorDisponivel(), c.disponivel);
        EXPECT_EQ(m.sondados, c.sondados);
        // The server connection object exists whenever a path is configured, even if unavailable;
        // only an empty path leaves it null.
        EXPECT_EQ(m.dm.RetornaConexaoServidor() == nullptr, c.caminhoServidor.isEmpty());
        // the server's readers fall back to the work connection when it is not available
        const QString esperada = c.disponivel ? QStringLiteral("SERVIDOR") : QStringLiteral("LOCAL");
        EXPECT_EQ(Marca(*m.dm.CriaQueryServidor(QStringLiteral("select ORIGEM from MARCA"), true)), esperada);
        // The stored procedure reports the database it runs in, so the fallback is checked for
        // procedures as well as for queries.
        auto sp = m.dm.CriaStoredProcServidor(QStringLiteral("ORIGEM_BANCO"));
        sp->Executa();
        EXPECT_EQ(sp->CampoPorNome(QStringLiteral("ORIGEM")).Texto(), esperada);
    }
}

TEST(DmFireBird, SemForcarAConsultaDoServidorSegueHistCliBdServ)
{
    QTemporaryDir pasta;
    const QString servidor = pasta.filePath(QStringLiteral("servidor.fdb"));
    sql::teste::CriaMarca(*TConexaoSql::CriaBanco(sql::teste::Parametros(servidor), false), QStringLiteral("SERVIDOR"));
    ModuloTeste m;
    m.params().ConexaoServ.CAMINHO = servidor;
    m.params().ConexaoServ.USER = QStringLiteral("SYSDBA");
    m.Cria();
    const QString sql = QStringLiteral("select ORIGEM from MARCA");
    // The server is available here, yet without forcing and without HistCliBdServ the query stays
    // on the local database.
    EXPECT_EQ(Marca(*m.dm.CriaQueryServidor(sql, false)), QStringLiteral("LOCAL"));
    EXPECT_EQ(Marca(*m.dm.CriaQueryServidor(sql, true)), QStringLiteral("SERVIDOR"));
    // Set after Cria and still obeyed, so the setting is looked up when each query is created.
    m.params().ParamEcf.HistCliBdServ = QStringLiteral("S");
    EXPECT_EQ(Marca(*m.dm.CriaQueryServidor(sql, false)), QStringLiteral("SERVIDOR"));
}

TEST_F(DmFireBirdTest, PesquisaEModeloSomenteLeitura)
{
    // The second product has no description, which gives the null read further down.
    InsereProdutos(m, {{"P1", "Ação"}, {"P2", nullptr}});
    auto ds = m.dm.CriaDataSetPesquisa();
    // The pattern P% matches both products, and the order by fixes which row is 0 and which is 1.
    ds->DefineComando(QStringLiteral("select CODPROD, DESCRICAO, 1.5 as PRECO from PRODUTO where CODPROD like :P "
                                     "order by CODPROD"))
        .DefineTexto(QStringLiteral("P"), QStringLiteral("P%"));
    ds->Abre();
    ASSERT_EQ(ds->rowCount(), 2);
    ASSERT_EQ(ds->columnCount(), 3);
    EXPECT_EQ(ds->headerData(1, Qt::Horizontal).toString(), QStringLiteral("DESCRICAO"));
    EXPECT_EQ(ds->data(ds->index(0, 1)).toString(), QStringLiteral("Ação"));
    // The display text uses a decimal comma, while the edit role keeps the number itself for
    // calculations.
    EXPECT_EQ(ds->data(ds->index(0, 2)).toString(), QStringLiteral("1,5"));
    EXPECT_EQ(ds->data(ds->index(0, 2), Qt::EditRole).toDouble(), 1.5);
    // Valor finds the column whatever the case of the name, and a null comes back as an invalid
    // QVariant, not as empty text.
    EXPECT_FALSE(ds->Valor(1, QStringLiteral("descricao")).isValid()) << "null";
    EXPECT_FALSE(ds->flags(ds->index(0, 0)) & Qt::ItemIsEditable);
    // Refused by setData as well as by the flags, so code that ignores the flags cannot change a
    // cell either.
    EXPECT_FALSE(ds->setData(ds->index(0, 0), QStringLiteral("X")));

    // The same data set is used again on purpose: the failed opening must also remove the two rows
    // of the earlier result.
    ds->DefineComando(QStringLiteral("select CODPROD from TABELA_QUE_NAO_HA"));
    EXPECT_THROW(ds->Abre(), sql::ErroBanco);
    EXPECT_EQ(ds->rowCount(), 0);
    EXPECT_FALSE(ds->Ativo());
}

} // namespace
