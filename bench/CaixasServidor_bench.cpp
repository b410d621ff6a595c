// N tills on one server: N processes (1, 2, 5, 10, 20), each its own attachment to one
// database on the private test server (scripts/fbserver.sh), run the item step's database
// work (the coupon header on a coupon's first item, the item, its stock posting, its
// confirmation and the commit) as fast as they can, with a new coupon every 20 items, all
// selling the same 20 products. Per N: items/s per till and combined, the re-runs after
// update conflicts, the sales the database refused, and whether each product's stock ends
// exactly at its start less what was sold. vezes_uma_caixa is the combined throughput over
// the floor's: one till alone, run three times on fresh databases in the same run before the
// subjects, its median (so N = 1 is measured against a run of its own, not against itself).
// Without the server's environment it skips.
#include "PassoItemBanco.h"

#include "data/firebird/Consulta.h"
#include "harness/ServidorTeste.h"
#include "harness/TestDatabase.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kProdutos = 20;
constexpr int kItensPorCaixa = 400;
constexpr double kEstoqueInicial = 1e6;
constexpr int kEsperaMs = 600000; // only a hung till reaches it

QString Produto(int i)
{
    return QStringLiteral("%1").arg(i % kProdutos + 1, 6, 10, QLatin1Char('0'));
}

// ---- One till (a child process): waits for the start file, sells, reports one line.

int Caixa(int numero, const QString& banco, const QString& largada)
{
    sql::ParametrosConexao p = sql::teste::ParametrosServidor();
    p.caminho = banco;
    auto conexao = sql::Conexao::Conecta(p);
    bench::PassoItemBanco passo(*conexao, banco, numero, 100);
    std::printf("PRONTO\n");
    std::fflush(stdout);
    QElapsedTimer espera;
    espera.start();
    while (!QFile::exists(largada) && espera.elapsed() < kEsperaMs)
        QThread::msleep(1);
    int vendidos = 0;
    int recusados = 0;
    QElapsedTimer tempo;
    tempo.start();
    for (int i = 0; i < kItensPorCaixa; ++i) {
        try {
            passo.Vende(Produto(i));
            ++vendidos;
        } catch (const std::exception& e) {
            ++recusados;
            std::fprintf(stderr, "caixa %d, item %d: %s\n", numero, i, e.what());
            try {
                passo.Desfaz();
            } catch (const std::exception&) {
                // the attachment is gone; the items left count as refused
            }
        }
    }
    const qint64 ms = tempo.elapsed();
    std::printf("RESULTADO %d %lld %d %d\n", vendidos, ms, conexao->ReexecucoesPorConflito(), recusados);
    std::fflush(stdout);
    return 0;
}

// ---- The run of N tills (the parent).

struct Resultado {
    int vendidos = 0;
    qint64 ms = 0;
    int reexecucoes = 0;
    int recusados = 0;
};

struct Rodada {
    double combinado = 0; // items/s of all the tills together
    double porCaixa = 0;  // items/s of one till, averaged
    int reexecucoes = 0;
    int recusados = 0;
    bool exato = true;
};

// One run of n tills on a fresh server database, each selling kItensPorCaixa items.
Rodada RodaCaixas(int n)
{
    TestDatabase banco(sql::teste::ParametrosServidor());
    std::vector<TestDatabase::Linha> produtos, estoques;
    for (int i = 0; i < kProdutos; ++i) {
        produtos.push_back({{QStringLiteral("CodProd"), Produto(i)},
                            {QStringLiteral("unidadesaida"), QStringLiteral("UN")},
                            {QStringLiteral("Preco"), 2.5}});
        estoques.push_back({{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                            {QStringLiteral("CodProd"), Produto(i)},
                            {QStringLiteral("CodGrade"), QStringLiteral("0000")},
                            {QStringLiteral("Estoque"), kEstoqueInicial}});
    }
    banco.Insere(QStringLiteral("Produto"), produtos);
    banco.Insere(QStringLiteral("CompProd"), estoques);
    QTemporaryDir pasta;
    const QString largada = pasta.filePath(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> caixas;
    for (int c = 1; c <= n; ++c) {
        auto processo = std::make_unique<QProcess>();
        processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo->start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--caixa"), QString::number(c), banco.Caminho(), largada});
        caixas.push_back(std::move(processo));
    }
    for (auto& c : caixas)
        while (!c->canReadLine() && c->state() != QProcess::NotRunning)
            c->waitForReadyRead(1000);
    QFile(largada).open(QIODevice::WriteOnly);
    Rodada rodada;
    int vendidos = 0;
    qint64 maiorMs = 1;
    for (auto& c : caixas) {
        c->waitForFinished(kEsperaMs);
        Resultado r;
        for (const QByteArray& linha : c->readAll().split('\n'))
            if (linha.startsWith("RESULTADO ")) {
                const QList<QByteArray> campos = linha.split(' ');
                r = {campos.value(1).toInt(), campos.value(2).toLongLong(), campos.value(3).toInt(),
                     campos.value(4).toInt()};
            }
        vendidos += r.vendidos;
        maiorMs = std::max(maiorMs, r.ms);
        rodada.reexecucoes += r.reexecucoes;
        rodada.recusados += r.recusados + (kItensPorCaixa - r.vendidos - r.recusados);
        rodada.porCaixa += r.ms > 0 ? 1000.0 * r.vendidos / double(r.ms) / n : 0;
    }
    rodada.combinado = 1000.0 * vendidos / double(maiorMs);
    // each product's stock: its start less what the tills sold of it
    auto con = banco.OutraConexao();
    sql::Consulta estoque(*con, QStringLiteral("select sum(Estoque) as E from CompProd where CodEmpresa = '01'"));
    estoque.Abre();
    sql::Consulta vendido(*con, QStringLiteral("select v.CodProd, sum(v.Quantidade) as Q, max(c.Estoque) as E from "
                                               "VendPdv v inner join CompProd c on c.CodEmpresa = v.CodEmpresa and "
                                               "c.CodProd = v.CodProd group by v.CodProd"));
    for (vendido.Abre(); !vendido.Eof(); vendido.Proximo())
        rodada.exato = rodada.exato
                       && vendido.CampoPorNome(QStringLiteral("E")).Double()
                              == kEstoqueInicial - vendido.CampoPorNome(QStringLiteral("Q")).Double();
    rodada.exato =
        rodada.exato && estoque.CampoPorNome(QStringLiteral("E")).Double() == kEstoqueInicial * kProdutos - vendidos;
    return rodada;
}

// The floor: one till alone, the median of three runs of its own, each on a fresh database.
double& UmaCaixaPorSegundo()
{
    static double v = 0;
    return v;
}

void UmaCaixa(benchmark::State& state)
{
    if (const QString falta = sql::teste::FaltaServidor(); !falta.isEmpty())
        return state.SkipWithError(falta.toStdString().c_str());
    std::vector<double> medidas;
    for (auto _ : state)
        for (int i = 0; i < 3; ++i)
            medidas.push_back(RodaCaixas(1).combinado);
    std::sort(medidas.begin(), medidas.end());
    UmaCaixaPorSegundo() = medidas[medidas.size() / 2];
    state.counters["itens_s"] = UmaCaixaPorSegundo();
}

void Caixas(benchmark::State& state)
{
    if (const QString falta = sql::teste::FaltaServidor(); !falta.isEmpty())
        return state.SkipWithError(falta.toStdString().c_str());
    if (UmaCaixaPorSegundo() <= 0)
        return state.SkipWithError(
            "one till's run (the floor) was not measured in this run: the filter must include it");
    const int n = int(state.range(0));
    Rodada soma;
    for (auto _ : state) {
        const Rodada r = RodaCaixas(n);
        soma.combinado += r.combinado;
        soma.porCaixa += r.porCaixa;
        soma.reexecucoes += r.reexecucoes;
        soma.recusados += r.recusados;
        soma.exato = soma.exato && r.exato;
    }
    const double rodadas = double(state.iterations());
    const double combinado = soma.combinado / rodadas;
    const double porCaixa = soma.porCaixa / rodadas;
    state.counters["itens_s_por_caixa"] = porCaixa;
    state.counters["itens_s_juntas"] = combinado;
    state.counters["reexecucoes"] = soma.reexecucoes / rodadas;
    state.counters["recusados"] = soma.recusados / rodadas;
    state.counters["estoque_exato"] = soma.exato ? 1 : 0;
    state.counters["vezes_uma_caixa"] = combinado / UmaCaixaPorSegundo();
    std::printf("caixas %2d: %7.1f itens/s por caixa, %8.1f itens/s juntas, %5d reexecuções, %d recusados, "
                "estoque %s (%d núcleos)\n",
                n, porCaixa, combinado, soma.reexecucoes, soma.recusados, soma.exato ? "exato" : "ERRADO",
                QThread::idealThreadCount());
    std::fflush(stdout);
}

} // namespace

// Registered first, so that it runs before the subjects.
BENCHMARK(UmaCaixa)->Name("base/uma_caixa_mediana_de_3")->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK(Caixas)
    ->Name("caixas_no_servidor")
    ->Arg(1)
    ->Arg(2)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--caixa")
        return Caixa(QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
