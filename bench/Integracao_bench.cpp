// The upload of a till's offline day: 5,000 VENDPDV rows from its embedded database into a
// database on the private test server (scripts/fbserver.sh), in one unit committed in two
// phases, against its floor in the same run: the same rows copied by the client API alone
// (read, inserted, deleted locally, both transactions prepared and committed) between a
// second pair of fresh databases, so the floor starts as cold as the upload. One run: the
// upload empties the local table. vezes_a_base is the upload's time over the copy's.
// Without the server's environment it skips.
#include "CopiaBase.h"

#include "data/integracao/uDmIntegracao.h"
#include "harness/ServidorTeste.h"
#include "harness/TestDatabase.h"

#include <QtCore/QDate>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kLinhas = 5000;

void PreencheVendas(TestDatabase& local)
{
    local.con().IniciaTransacao();
    std::vector<TestDatabase::Linha> linhas;
    linhas.reserve(kLinhas);
    for (int i = 0; i < kLinhas; ++i)
        linhas.push_back({{"CODEMPRESA", "01"},
                          {"PDV", "0001"},
                          {"CUPOM", QStringLiteral("%1").arg(i / 20 + 1, 6, 10, QLatin1Char('0'))},
                          {"ITEM", QStringLiteral("%1").arg(i % 20 + 1, 3, 10, QLatin1Char('0'))},
                          {"CODPROD", "000001"},
                          {"QUANTIDADE", 1.0},
                          {"VLRUNIT", 2.5},
                          {"TOTALITEM", 2.5}});
    local.Insere("VENDPDV", linhas);
    local.con().ConfirmaTransacao();
}

void IntegracaoVendas(benchmark::State& state)
{
    if (const QString falta = sql::teste::FaltaServidor(); !falta.isEmpty()) {
        state.SkipWithError(falta.toStdString().c_str());
        return;
    }
    using Relogio = std::chrono::steady_clock;
    TestDatabase servidor(sql::teste::ParametrosServidor());
    TestDatabase local;
    PreencheVendas(local);
    TestDatabase servidorBase(sql::teste::ParametrosServidor());
    TestDatabase localBase;
    PreencheVendas(localBase);
    Relogio::duration tempoBase{};
    Relogio::duration tempoIntegracao{};
    bool sucesso = false;
    int copiadas = 0;
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        // attached afresh, as the upload attaches its own
        copiadas = bench::CopiaTabela(*localBase.OutraConexao(), *servidorBase.OutraConexao(), "VENDPDV");
        const auto meio = Relogio::now();
        integracao::Avisos avisos;
        avisos.mensagem = [](const QString& texto, int) { std::fprintf(stderr, "%s\n", qPrintable(texto)); };
        TDmIntegracao dm({local.Parametros(), servidor.Parametros(), QStringLiteral("01"), QStringLiteral("01")},
                         avisos);
        sucesso = dm.AtualizaServidor(true);
        tempoIntegracao += Relogio::now() - meio;
        tempoBase += meio - inicio;
    }
    if (copiadas != kLinhas) {
        state.SkipWithError("the floor did not copy every row");
        return;
    }
    if (!sucesso) {
        state.SkipWithError("the upload failed");
        return;
    }
    state.counters["vezes_a_base"] =
        std::chrono::duration<double>(tempoIntegracao) / std::chrono::duration<double>(tempoBase);
    state.counters["linhas_por_s"] = kLinhas / std::chrono::duration<double>(tempoIntegracao).count();
}

} // namespace

BENCHMARK(IntegracaoVendas)
    ->Name("integracao/5000_vendpdv_contra_copia_crua")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
