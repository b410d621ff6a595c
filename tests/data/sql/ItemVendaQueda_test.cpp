// What a till killed in the middle of selling leaves in its database. A child process
// sells items one transaction each and acknowledges every commit on its standard output;
// the parent kills it with SIGKILL at random moments and, after each kill, checks that
// every acknowledged item is stored whole, that nothing half-written remains, that stock
// and movements agree, and that the database file is sound (gfix finds no error).
#include "VendaTeste.h"
#include "harness/BancoTeste.h"
#include "harness/ChildTest.h"
#include "harness/DatabaseCheck.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include <unistd.h>

#include <iostream>
#include <map>
#include <random>
#include <set>

namespace {

using sql::teste::DmVenda;
using sql::teste::ImpressoraVenda;

// Shared by the child, which starts a new coupon after this many items, by Retomada, which
// recognises a full coupon by it, and by the draw of the kill point.
constexpr int kItensPorCupom = 5;
constexpr double kEstoqueInicial = 100000;
// Number of kills against the same database, each child continuing from what the previous one
// left.
constexpr int kQuedas = 20;
// Carries the database path to the child. Its absence is what makes Filho skip in an ordinary run
// of the suite.
const char* const kVariavelBanco = "VORPANE_QUEDA_BANCO";

// Where the child picks up: the last coupon and how many items it holds.
void Retomada(sql::Conexao& con, int& cupom, int& itens)
{
    // With no coupon stored the maximum is null and reads as empty text, so selling starts at
    // coupon 1. Coupon numbers are zero-padded to six digits, so the greatest text is also the
    // greatest number.
    sql::Consulta q(con, QStringLiteral("select max(Cupom) as Cupom from Encerra"));
    q.Abre();
    const QString ultimo = q.CampoPorNome(QStringLiteral("Cupom")).Texto();
    cupom = ultimo.isEmpty() ? 1 : ultimo.toInt();
    sql::Consulta n(con, QStringLiteral("select count(*) as N from VendPdv where Cupom = :C"));
    n.DefineTexto(QStringLiteral("C"), QStringLiteral("%1").arg(cupom, 6, 10, QLatin1Char('0')));
    n.Abre();
    itens = int(n.CampoPorNome(QStringLiteral("N")).Int64());
    // A full coupon is finished: if 000003 holds 5 items, the child goes on with coupon 4, item 0.
    // With 2 items it stays on coupon 3 and sells index 2 next.
    if (itens == kItensPorCupom) {
        ++cupom;
        itens = 0;
    }
}

void Reconhece(int cupom, int item)
{
    // Written straight to the descriptor, since text waiting in a stream buffer would die with the
    // process. The item index counts from zero and is printed from one, so coupon 3, index 0 gives
    // 000003 001, the form the stored keys have.
    const QByteArray linha =
        QStringLiteral("%1 %2\n").arg(cupom, 6, 10, QLatin1Char('0')).arg(item + 1, 3, 10, QLatin1Char('0')).toLatin1();
    (void)!::write(STDOUT_FILENO, linha.constData(), size_t(linha.size()));
}

TEST(ItemVendaQueda, Filho)
{
    const QString caminho = qEnvironmentVariable(kVariavelBanco);
    if (caminho.isEmpty())
        GTEST_SKIP() << "runs only as the child of ItensReconhecidosSobrevivemAoSigkill";
    // The child opens the database itself; the parent must have closed its own connection by then.
    auto conexao = sql::Conexao::Conecta(sql::teste::Parametros(caminho));
    SaleEnvironment env(SaleEnvironment::DefaultIni(), std::make_unique<ImpressoraVenda>());
    auto& impressora = static_cast<ImpressoraVenda&>(env.impressora());
    auto tipo = std::make_unique<TTipoOperacao>();
    tipo->SetAtualEst(QStringLiteral("S"));
    impressora.DefineEncerramento(std::make_unique<TEncerramento>(std::move(tipo)));
    auto modulo = std::make_unique<DmVenda>();
    // The reference is taken before ownership moves to the context, which then keeps the module
    // alive for the loop.
    DmVenda& dm = *modulo;
    Contexto().InstalaDmPdvFisc(std::move(modulo));
    dm.TrocaConexao(conexao.get(), caminho);
    int cupom = 0;
    int item = 0;
    Retomada(*conexao, cupom, item);
    // Refills the queue up to the items already stored, so that the next one queued lands at the
    // index about to be sold. These entries only hold the places and are not sold again.
    for (int i = 0; i < item; ++i)
        env.Enfileira(QStringLiteral("P1"), 1, 2);
    // Bounded: the parent kills it long before.
    for (int vendidos = 0; vendidos < 100000; ++vendidos) {
        impressora.coo = cupom;
        // Quantities run 1, 2, 3, 1, 2 within a coupon, so a stock figure that merely counted
        // items would not match.
        env.Enfileira(QStringLiteral("P1"), 1 + item % 3, 2);
        env.controle().SetIndiceItem(item);
        // The item, its stock movement and its confirmation share one transaction, so a kill
        // before the commit must leave none of them.
        dm.IniciaTransacao(1);
        dm.GravaItemVenda();
        dm.BaixaEstoqueItem(item);
        dm.ConfirmaItemVenda(item);
        dm.ConfirmaTransacao(1);
        // Acknowledged only after the commit, so every line the parent reads stands for stored
        // data. A kill between the two leaves one item stored but not acknowledged.
        Reconhece(cupom, item);
        if (++item == kItensPorCupom) {
            ++cupom;
            item = 0;
            env.fila().Limpa();
            dm.LimpaItensVendidos();
        }
    }
}

using Chaves = std::set<std::pair<QString, QString>>; // coupon, item

// anteriores: what the earlier rounds left stored; it becomes what this round leaves.
void VerificaBanco(sql::Conexao& con, const Chaves& reconhecidos, Chaves& anteriores)
{
    // The left join keeps an item whose header is absent; its Cabecalho is then null and fails the
    // comparison below, where an inner join would hide it.
    sql::Consulta q(con,
                    QStringLiteral("select v.Cupom, v.Item, v.Flag, v.Quantidade, e.Cupom as Cabecalho from VendPdv v "
                                   "left join Encerra e on e.CodEmpresa = v.CodEmpresa and e.Pdv = v.Pdv and "
                                   "e.Cupom = v.Cupom order by v.Cupom, v.Item"));
    q.Abre();
    Chaves gravados;
    std::map<QString, int> itensPorCupom;
    double vendido = 0;
    for (; !q.Eof(); q.Proximo()) {
        const QString cupom = q.CampoPorNome(QStringLiteral("Cupom")).Texto();
        const QString item = q.CampoPorNome(QStringLiteral("Item")).Texto();
        gravados.insert({cupom, item});
        // Rows come ordered by coupon and item, so the running count must equal the item number; a
        // gap or a repeat shows at once.
        const int esperado = ++itensPorCupom[cupom];
        EXPECT_EQ(item.toInt(), esperado) << "items of coupon " << cupom.toStdString() << " run from 001";
        EXPECT_EQ(q.CampoPorNome(QStringLiteral("Flag")).Texto(), QStringLiteral("S")) << item.toStdString();
        EXPECT_EQ(q.CampoPorNome(QStringLiteral("Cabecalho")).Texto(), cupom)
            << "the header of " << cupom.toStdString();
        vendido += q.CampoPorNome(QStringLiteral("Quantidade")).Double();
    }
    for (const auto& chave : reconhecidos)
        EXPECT_TRUE(gravados.count(chave))
            << "acknowledged " << chave.first.toStdString() << " " << chave.second.toStdString() << " is gone";
    size_t novos = 0;
    // Counts items that are neither acknowledged nor left by an earlier round. An unacknowledged
    // commit from a previous kill is in anteriores and is not held against this one.
    for (const auto& chave : gravados)
        novos += !reconhecidos.count(chave) && !anteriores.count(chave);
    EXPECT_LE(novos, 1u) << "at most the one item committed but not acknowledged before the kill";
    anteriores = gravados;
    EXPECT_EQ(sql::teste::Escalar(con, QStringLiteral("select count(*) from MvGeral")), qint64(gravados.size()));
    // Each movement must match an item by document, 01 plus the coupon number, and by quantity.
    // Together with the equal row counts this catches movements written without their item.
    EXPECT_EQ(sql::teste::Escalar(con, QStringLiteral("select count(*) from MvGeral m where not exists (select 1 from "
                                                      "VendPdv v where '01' || v.Cupom = m.Documento and "
                                                      "v.Quantidade = m.Quantidade)")),
              0);
    sql::Consulta estoque(con, QStringLiteral("select Estoque from CompProd where CodProd = 'P1'"));
    estoque.Abre();
    // The stock must have fallen by exactly the quantities stored, over all rounds so far.
    EXPECT_DOUBLE_EQ(estoque.CampoPorNome(QStringLiteral("Estoque")).Double(), kEstoqueInicial - vendido);
}

unsigned Semente()
{
    // Setting the variable repeats the drawn targets and delays of a failed run; where the kill
    // lands inside the child still depends on the system's timing.
    const QString dada = qEnvironmentVariable("VORPANE_QUEDA_SEMENTE");
    return dada.isEmpty() ? std::random_device{}() : dada.toUInt();
}

// Adds the acknowledgements read so far; the number of them.
size_t LeReconhecimentos(const QByteArray& saida, Chaves& reconhecidos)
{
    // Both numbers have a fixed width, so a line cut short by the kill does not match, nor does
    // the test framework's own output.
    static const QRegularExpression linha(QStringLiteral("^(\\d{6}) (\\d{3})$"), QRegularExpression::MultilineOption);
    size_t n = 0;
    // The whole output of the round is scanned again at each call. The set absorbs the repeats,
    // and n counts this round's lines alone, which is what the target is compared with.
    for (auto it = linha.globalMatch(QString::fromLatin1(saida)); it.hasNext(); ++n) {
        const auto m = it.next();
        reconhecidos.insert({m.captured(1), m.captured(2)});
    }
    return n;
}

// Runs the child until it acknowledged the number of items the seed draws (so the kill
// lands on items and coupons alike), lets it go on for a drawn few milliseconds, kills it,
// and adds what it acknowledged. A child that stops or stalls fails the round with its
// error output.
void RodadaComQueda(const QString& caminho, std::mt19937& aleatorio, Chaves& reconhecidos)
{
    // From 1 to 10 items, up to two full coupons, followed by 0 to 30 ms of further selling.
    const size_t alvo = std::uniform_int_distribution<size_t>(1, 2 * kItensPorCupom)(aleatorio);
    const int espera = std::uniform_int_distribution<int>(0, 30)(aleatorio);
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(kVariavelBanco), caminho);
    filho.setProcessEnvironment(ambiente);
    // The child is this same executable, filtered to the one test that the variable enables.
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ItemVendaQueda.Filho")});
    ASSERT_TRUE(filho.waitForStarted(30000)) << filho.errorString().toStdString();
    QByteArray saida;
    const QDeadlineTimer limite(120000);
    while (LeReconhecimentos(saida, reconhecidos) < alvo) {
        if (filho.state() != QProcess::Running || limite.hasExpired()) {
            MataEEspera(filho);
            FAIL() << "the child acknowledged " << LeReconhecimentos(saida, reconhecidos) << " of " << alvo
                   << " items (" << (limite.hasExpired() ? "stalled for 120 s" : "it stopped") << "); its output:\n"
                   << saida.toStdString() << filho.readAllStandardError().toStdString();
        }
        // Returns as soon as output arrives or after 100 ms, so a child that ended or stalled is
        // noticed even if it prints nothing.
        filho.waitForReadyRead(100);
        saida += filho.readAllStandardOutput();
    }
    QThread::msleep(espera);
    filho.kill();
    ASSERT_TRUE(filho.waitForFinished(30000)) << "the killed child did not end";
    // Collects what was acknowledged during the delay. Without this last read those items would
    // count as unacknowledged and break the limit of one.
    saida += filho.readAllStandardOutput();
    LeReconhecimentos(saida, reconhecidos);
}

TEST(ItemVendaQueda, ItensReconhecidosSobrevivemAoSigkill)
{
    TestDatabase banco;
    banco.Insere(QStringLiteral("Produto"), {{{QStringLiteral("CodProd"), QStringLiteral("P1")},
                                              {QStringLiteral("unidadesaida"), QStringLiteral("UN")}}});
    banco.Insere(QStringLiteral("CompProd"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                               {QStringLiteral("CodProd"), QStringLiteral("P1")},
                                               {QStringLiteral("CodGrade"), QStringLiteral("0000")},
                                               {QStringLiteral("Estoque"), kEstoqueInicial}}});
    banco.con().Desconecta(); // the embedded engine lets one process at a time open the file
    const unsigned semente = Semente();
    std::cout << "semente (VORPANE_QUEDA_SEMENTE): " << semente << std::endl;
    RecordProperty("semente", std::to_string(semente));
    std::mt19937 aleatorio(semente);
    Chaves reconhecidos;
    Chaves gravados;
    for (int queda = 1; queda <= kQuedas; ++queda) {
        SCOPED_TRACE(QStringLiteral("kill %1, VORPANE_QUEDA_SEMENTE=%2").arg(queda).arg(semente).toStdString());
        RodadaComQueda(banco.Caminho(), aleatorio, reconhecidos);
        if (HasFatalFailure())
            return;
        {
            // The scope closes this connection before the file check and before the next child
            // opens the database.
            auto con = sql::Conexao::Conecta(sql::teste::Parametros(banco.Caminho()));
            VerificaBanco(*con, reconhecidos, gravados);
        }
        ExpectSoundDatabase(banco.Caminho());
        // Stops at the first bad round, since later ones would build on a database already known
        // to be wrong.
        if (HasFailure())
            return;
    }
    // Every round waits for at least one acknowledgement and each child resumes after the stored
    // items, so 20 kills give at least 20 distinct keys.
    EXPECT_GE(reconhecidos.size(), size_t(kQuedas));
}

} // namespace
