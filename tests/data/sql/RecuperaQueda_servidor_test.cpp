// A till killed in the middle of a coupon on the server database: the next sale of a till
// whose main database is the server switches to it and cancels that coupon. The child
// process sells two items there, acknowledges them on its standard output and waits to
// be killed with SIGKILL.
#include "VendaTeste.h"
#include "harness/ServidorTeste.h"

#include "harness/MessageScript.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using sql::teste::Linhas;
using sql::teste::VendaTeste;

// This variable both carries the database path to the child and marks the process as the child;
// without it Filho skips itself in a normal run.
const char* const kVariavelRecupera = "VORPANE_RECUPERA_SERVIDOR";
// Shared by the child's loop and the parent's count of acknowledgements, so the two cannot drift
// apart.
constexpr int kItens = 2;

TEST(RecuperaQuedaServidor, Filho)
{
    const QString caminho = qEnvironmentVariable(kVariavelRecupera);
    if (caminho.isEmpty())
        GTEST_SKIP() << "runs only as the child of CupomDoCaixaMortoCanceladoNaProximaVenda";
    sql::ParametrosConexao p = sql::teste::ParametrosServidor();
    p.caminho = caminho;
    // Declared before the fixture and so destroyed after it: the module is given only a raw
    // pointer to this connection.
    auto servidor = sql::Conexao::Conecta(p);
    VendaTeste v;
    v.dm().TrocaConexao(servidor.get(), caminho);
    // Sells 1 and then 2 units, 3 in all. Each sale is acknowledged only after VendeItem returns,
    // with a direct write that no stdio buffer can hold back when the process is killed.
    for (int i = 0; i < kItens; ++i) {
        v.Item(QStringLiteral("P1"), 1 + i, 10);
        v.VendeItem(i);
        (void)!::write(STDOUT_FILENO, "vendido\n", 8);
    }
    // Bounded: the parent kills it long before.
    for (int i = 0; i < 1200; ++i)
        QThread::msleep(100);
}

// Starts the child on the server database and kills it once it acknowledged every item.
void CaixaMorto(const QString& caminho)
{
    QProcess filho;
    // Starts from the current environment because setting one on the process replaces what it
    // would have inherited.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(kVariavelRecupera), caminho);
    filho.setProcessEnvironment(ambiente);
    // Runs this same test program again, limited to the child's test.
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RecuperaQuedaServidor.Filho")});
    ASSERT_TRUE(filho.waitForStarted(30000)) << filho.errorString().toStdString();
    QByteArray saida;
    const QDeadlineTimer limite(120000);
    // Counts over all the output gathered so far, so an acknowledgement split between two reads is
    // still found, and the test framework's own lines do no harm.
    while (saida.count("vendido\n") < kItens) {
        // Gives up if the child ended early or two minutes have passed, instead of waiting for
        // ever.
        if (filho.state() != QProcess::Running || limite.hasExpired()) {
            filho.kill();
            filho.waitForFinished(10000);
            FAIL() << "the child did not sell its items; its output:\n"
                   << saida.toStdString() << filho.readAllStandardError().toStdString();
        }
        filho.waitForReadyRead(100);
        saida += filho.readAllStandardOutput();
    }
    // On Unix this sends SIGKILL, so no destructor or cleanup runs in the child and the coupon
    // stays open.
    filho.kill();
    ASSERT_TRUE(filho.waitForFinished(30000)) << "the killed child did not end";
}

TEST(RecuperaQuedaServidor, CupomDoCaixaMortoCanceladoNaProximaVenda)
{
    VORPANE_EXIGE_SERVIDOR();
    const sql::ParametrosConexao p = sql::teste::ParametrosServidor();
    TestDatabase servidor(p);
    servidor.Insere(QStringLiteral("Produto"), {{{QStringLiteral("CodProd"), QStringLiteral("P1")},
                                                 {QStringLiteral("Descricao"), QStringLiteral("PRODUTO P1")},
                                                 {QStringLiteral("unidadesaida"), QStringLiteral("UN")},
                                                 {QStringLiteral("Grade"), 0}}});
    servidor.Insere(QStringLiteral("CompProd"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                  {QStringLiteral("CodProd"), QStringLiteral("P1")},
                                                  {QStringLiteral("CodGrade"), QStringLiteral("0000")},
                                                  {QStringLiteral("Estoque"), 100.0}}});
    CaixaMorto(servidor.Caminho());
    // A fatal failure inside CaixaMorto only leaves that function, so the caller has to stop by
    // itself.
    if (HasFatalFailure())
        return;
    const QStringList estoque{QStringLiteral("Estoque")};
    // The stock of 100 less the 1 + 2 units sold, proof that the sales were committed before the
    // kill.
    ASSERT_EQ(servidor.Le(QStringLiteral("CompProd"), estoque), (Linhas{{"97"}}));
    // One coupon, neither finished nor cancelled: the state that the next sale must find.
    ASSERT_EQ(servidor.Le(QStringLiteral("Encerra"), {QStringLiteral("Flag"), QStringLiteral("Cancelado")}),
              (Linhas{{"N", "N"}}));

    VendaTeste v; // this till, whose local database is an embedded one
    TParamsEcf& prm = v.params();
    prm.Conexao.CAMINHO = v.banco.Caminho();
    prm.Conexao.USER = QStringLiteral("SYSDBA");
    prm.ConexaoServ.CAMINHO = servidor.Caminho();
    prm.ConexaoServ.USER = p.usuario;
    prm.ConexaoServ.PASSWORD = p.senha;
    // Replaces the reachability probe with one that always answers yes, so no real ping decides
    // the result.
    v.dm().DefineSondaServidor([](const QString&, const plataforma::OpcoesPing&) { return true; });
    {
        MessageScript nenhuma;
        v.dm().Create();
    }
    // Set only after Create, so the main database changes during NovaVenda and not at start-up.
    prm.ConexaoServ.PRINCIPAL = QStringLiteral("S");
    prm.ParamEcf.AtualizaEst = QStringLiteral("N");
    prm.ParamEcf.CdOPerEcf = QStringLiteral("501"); // the new sale's operation type
    v.banco.Insere(QStringLiteral("CdOperc"), {{{QStringLiteral("CodOper"), QStringLiteral("501")},
                                                {QStringLiteral("AtualEst"), QStringLiteral("S")}}});
    {
        MessageScript mensagens;
        mensagens.Expect(QStringLiteral("O Cupom 000042 não foi finalizado corretamente e será cancelado!"), mtAlerta);
        v.env.controle().NovaVenda();
    }
    EXPECT_EQ(prm.Conexao.CAMINHO, servidor.Caminho()) << "the server is the work database now";
    EXPECT_FALSE(v.env.controle().GetCupomAberto());
    EXPECT_EQ(servidor.Le(QStringLiteral("Encerra"), {QStringLiteral("Cupom"), QStringLiteral("Cancelado")}),
              (Linhas{{"000042", "S"}}));
    EXPECT_EQ(servidor.Le(QStringLiteral("VendPdv"), {QStringLiteral("Cancelado")}), (Linhas{{"S"}, {"S"}}));
    // Both items return to stock: 97 + 1 + 2 = 100.
    EXPECT_EQ(servidor.Le(QStringLiteral("CompProd"), estoque), (Linhas{{"100"}}));
    EXPECT_EQ(v.Conta(QStringLiteral("Encerra")), 0) << "nothing of it in the local database";
}

} // namespace
