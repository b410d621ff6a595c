// Two tills, each a process of its own with its own PDV number and printer, selling the
// same five products at the same time on one database on the server: every item's stock
// posting meets the other till's on the same rows. Afterwards the stock is exactly the
// start less what was sold, no sale was refused, and every coupon of both is there.
#include "FinalizaTeste.h"
#include "harness/ServidorTeste.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using sql::teste::FinalizaTeste;
using sql::teste::Linhas;

// The parent test fills a server database, then starts this same executable twice under a gtest
// filter, passing the database path and a PDV number through two environment variables. The path
// variable also decides the role: when it is set the process is a till and runs Filho, when it is
// empty the process is the parent. Each till sells over its own connection, and the parent waits
// for both before it reads stock, coupons and items. Both roles share the constants, because the
// parent works out its expectations from what the tills are told to sell.
const char* const kVariavelDuasCaixas = "VORPANE_DUAS_CAIXAS_SERVIDOR";
const char* const kVariavelPdv = "VORPANE_DUAS_CAIXAS_PDV";
constexpr int kProdutos = 5;
constexpr int kCupons = 15;
// Keep this a multiple of kProdutos: the item index restarts at 0 in each coupon, so 20 items sell
// each of the 5 products 4 times. With 22, P1 and P2 would sell more than the others and the even
// split the parent expects would no longer hold.
constexpr int kItensPorCupom = 20; // 300 items per till
constexpr double kEstoqueInicial = 10000;
constexpr int kCooInicial = 100;

// The index wraps round the products: 0 gives P1, 4 gives P5 and 5 gives P1 again.
QString CodigoProduto(int i)
{
    return QStringLiteral("P%1").arg(i % kProdutos + 1);
}

// One till: its coupons of kItensPorCupom items, the products in turn, each item through
// the item road and each coupon through the finalisation, on the server's database.
TEST(DuasCaixasServidor, Filho)
{
    const QString caminho = qEnvironmentVariable(kVariavelDuasCaixas);
    if (caminho.isEmpty())
        GTEST_SKIP() << "runs only as a child of DuasCaixasServidor.MesmosProdutosAoMesmoTempo";
    sql::ParametrosConexao p = sql::teste::ParametrosServidor();
    p.caminho = caminho;
    // Declared before f, which gets a raw pointer to it: locals are destroyed in reverse order, so
    // the connection outlives its user.
    auto servidor = sql::Conexao::Conecta(p);
    FinalizaTeste f;
    f.dm().TrocaConexao(servidor.get(), caminho);
    f.AjustaParametros();
    f.params().LocalConfig.PDV = qEnvironmentVariable(kVariavelPdv);
    f.impressora().ecf = QStringLiteral("0") + f.params().LocalConfig.PDV;
    f.enc().GetTipoOperacao()->SetAtualEst(QStringLiteral("S"));
    for (int cupom = 0; cupom < kCupons; ++cupom) {
        // Both tills use the same numbers, 100 to 114, so only the PDV tells their coupons apart.
        f.impressora().coo = kCooInicial + cupom;
        f.impressora().ccf = kCooInicial + cupom;
        f.env.fila().Limpa();
        for (int i = 0; i < kItensPorCupom; ++i)
            ASSERT_NO_THROW(f.Vende(CodigoProduto(i), 1, 2.5)) << "coupon " << cupom << ", item " << i;
        f.enc().SetVlrTotalVenda(kItensPorCupom * 2.5);
        bool finalizado = false;
        // A throw or a false result ends the test here, which makes the process exit non-zero and
        // so reaches the parent.
        ASSERT_NO_THROW(finalizado = f.Finaliza()) << "coupon " << cupom;
        ASSERT_TRUE(finalizado) << "coupon " << cupom;
    }
    std::printf("re-runs after an update conflict: %d\n", servidor->ReexecucoesPorConflito());
}

QProcess* IniciaCaixa(const QString& caminho, const char* pdv, QObject* dono)
{
    auto* filho = new QProcess(dono);
    // setProcessEnvironment replaces the whole environment, so the child's starts as a copy of the
    // parent's.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(kVariavelDuasCaixas), caminho);
    ambiente.insert(QString::fromLatin1(kVariavelPdv), QLatin1String(pdv));
    filho->setProcessEnvironment(ambiente);
    filho->setProcessChannelMode(QProcess::MergedChannels);
    filho->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DuasCaixasServidor.Filho")});
    return filho;
}

TEST(DuasCaixasServidor, MesmosProdutosAoMesmoTempo)
{
    if (!qEnvironmentVariableIsEmpty(kVariavelDuasCaixas))
        GTEST_SKIP() << "the child runs only its own test";
    VORPANE_EXIGE_SERVIDOR();
    TestDatabase servidor(sql::teste::ParametrosServidor());
    for (int i = 0; i < kProdutos; ++i) {
        servidor.Insere(QStringLiteral("Produto"), {{{QStringLiteral("CodProd"), CodigoProduto(i)},
                                                     {QStringLiteral("Descricao"), QStringLiteral("PRODUTO")},
                                                     {QStringLiteral("Preco"), 2.5},
                                                     {QStringLiteral("unidadesaida"), QStringLiteral("UN")},
                                                     {QStringLiteral("Grade"), 0}}});
        servidor.Insere(QStringLiteral("CompProd"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                      {QStringLiteral("CodProd"), CodigoProduto(i)},
                                                      {QStringLiteral("CodGrade"), QStringLiteral("0000")},
                                                      {QStringLiteral("Estoque"), kEstoqueInicial}}});
    }

    QObject dono;
    // Both tills are started before either is waited for, otherwise they would not overlap. Since
    // dono is declared after servidor, the processes it owns are destroyed before the database
    // object.
    QProcess* caixas[] = {IniciaCaixa(servidor.Caminho(), "01", &dono), IniciaCaixa(servidor.Caminho(), "02", &dono)};
    const QDeadlineTimer limite(600000);
    for (QProcess* caixa : caixas) {
        // The ten minutes cover both tills together, so the second gets what the first left. The
        // floor of 1 ms still gives it a short wait once the limit has passed.
        const bool terminou = caixa->waitForFinished(int(std::max<qint64>(limite.remainingTime(), 1)));
        if (!terminou)
            caixa->kill();
        // After a kill this gives the process time to end before its output is read; for one
        // already finished it returns at once.
        caixa->waitForFinished(10000);
        const QByteArray saida = caixa->readAll();
        // The exit code is not enough: a skipped test, or a filter that matches nothing, also
        // exits with 0. Only a test that really ran and passed prints this count of 1.
        EXPECT_TRUE(terminou && caixa->exitStatus() == QProcess::NormalExit && caixa->exitCode() == 0
                    && saida.contains("[  PASSED  ] 1 test"))
            << saida.toStdString();
    }

    // 2 tills * 15 coupons * 20 items / 5 products = 120 of each, which leaves 10000 - 120 = 9880
    // in stock.
    const int vendidosPorProduto = 2 * kCupons * kItensPorCupom / kProdutos;
    Linhas esperado;
    for (int i = 0; i < kProdutos; ++i)
        esperado.push_back(
            {CodigoProduto(i).toStdString(), QString::number(kEstoqueInicial - vendidosPorProduto).toStdString()});
    EXPECT_EQ(servidor.Le(QStringLiteral("CompProd"), {QStringLiteral("CodProd"), QStringLiteral("Estoque")}),
              esperado);
    Linhas cupons;
    for (const char* pdv : {"0001", "0002"})
        for (int cupom = 0; cupom < kCupons; ++cupom)
            cupons.push_back(
                {pdv, QStringLiteral("%1").arg(kCooInicial + cupom, 6, 10, QLatin1Char('0')).toStdString(), "S"});
    EXPECT_EQ(servidor.Le(QStringLiteral("Encerra"),
                          {QStringLiteral("Pdv"), QStringLiteral("Cupom"), QStringLiteral("Flag")}),
              cupons);
    sql::Consulta itens(servidor.con(), QStringLiteral("select count(*) as N from VendPdv where Cancelado = 'N'"));
    itens.Abre();
    EXPECT_EQ(itens.CampoPorNome(QStringLiteral("N")).Int64(), 2 * kCupons * kItensPorCupom);
}

} // namespace
