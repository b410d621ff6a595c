// The upload of a till's offline day: 5,000 VENDPDV rows from its embedded database into a
// database on the private test server (scripts/fbserver.sh), in one unit committed in two
// phases, against the bare insert+commit of 5,000 rows on the same server database in the
// same run. One run: the upload empties the local table. vezes_a_base is the upload's time
// over the bare inserts'. Without the server's environment it skips.
#include "SqlInsertBase.h"

#include "data/integracao/uDmIntegracao.h"
#include "harness/ServidorTeste.h"
#include "harness/TestDatabase.h"

#include <QtCore/QDate>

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
    servidor.con().ExecutaDireto(QStringLiteral("CREATE TABLE INS (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(40))"));
    TestDatabase local;
    PreencheVendas(local);
    bench::InsercaoCommit base(servidor.con());
    Relogio::duration tempoBase{};
    Relogio::duration tempoIntegracao{};
    bool sucesso = false;
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        for (int i = 0; i < kLinhas; ++i)
            base.Executa();
        const auto meio = Relogio::now();
        integracao::Avisos avisos;
        avisos.mensagem = [](const QString& texto, int) { std::fprintf(stderr, "%s\n", qPrintable(texto)); };
        TDmIntegracao dm({local.Parametros(), servidor.Parametros(), QStringLiteral("01"), QStringLiteral("01")},
                         avisos);
        sucesso = dm.AtualizaServidor(true);
        tempoIntegracao += Relogio::now() - meio;
        tempoBase += meio - inicio;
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
    ->Name("integracao/5000_vendpdv_contra_insercao_commit")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
