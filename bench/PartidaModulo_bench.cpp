// The data module's start (connection, the parameter tables, the operator's services list)
// on the demo database with 200,000 more products, against the same start on the demo
// database as it ships, in the same run: the part of the till's start-up that could grow
// with the catalogue. The two starts alternate, one of each per iteration, so the load of
// other programs weighs on both alike; vezes_a_base is the large catalogue's total time
// over the demo's (goal: at most 1.3×).
#include "BenchNucleo.h"

#include "data/sql/ModuloTeste.h"
#include "harness/GeradorProdutos.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kProdutos = 200000;

// Every start on a database of its own; the extra products' codes begin past the demo's.
// Both are detached once made, so each start attaches its file afresh, with an empty page
// cache, as the till's start does (the engine itself stays loaded in the process after the
// first attach, for both alike).
struct Bancos {
    Bancos()
    {
        gerador::GeraProdutos(grande.con(), kProdutos, QStringLiteral("01"), 100000);
        demo.Fecha();
        grande.Fecha();
    }
    TestDatabase demo{TestDatabase::Dados::Demo};
    TestDatabase grande{TestDatabase::Dados::Demo};
};

std::chrono::steady_clock::duration Partida(const TestDatabase& banco)
{
    sql::teste::ContextoModulo contexto;
    contexto.params().Conexao.CAMINHO = banco.Caminho();
    contexto.params().Conexao.USER = QStringLiteral("SYSDBA");
    TDmFireBird dm;
    dm.DefineSondaServidor([](const QString&, const plataforma::OpcoesPing&) { return false; });
    const auto inicio = std::chrono::steady_clock::now();
    dm.Create();
    return std::chrono::steady_clock::now() - inicio;
}

void PartidaContraDemo(benchmark::State& state)
{
    static Bancos bancos;
    std::chrono::steady_clock::duration demo{};
    std::chrono::steady_clock::duration grande{};
    for (auto _ : state) {
        demo += Partida(bancos.demo);
        grande += Partida(bancos.grande);
    }
    state.counters["vezes_a_base"] = std::chrono::duration<double>(grande) / std::chrono::duration<double>(demo);
    state.counters["demo_ms"] = 1000 * std::chrono::duration<double>(demo).count() / double(state.iterations());
}

} // namespace

BENCHMARK(PartidaContraDemo)
    ->Name("partida/modulo_200000_produtos_contra_demo")
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::ExecutaSemTela(argc, argv);
}
