// The access layer's single-row insert, outside a transaction (so committed by the
// short transaction the layer opens), against the bare client-API insert+commit on the
// same database in the same run. The two alternate, one of each per iteration, so the
// load of other programs weighs on both alike; vezes_a_base is the layer's total time
// over the bare inserts'.
#include "SqlInsertBase.h"

#include "data/firebird/Consulta.h"

#include <chrono>

namespace {

void InsercaoCamada(benchmark::State& state)
{
    using Relogio = std::chrono::steady_clock;
    bench::BancoBench banco;
    bench::InsercaoCommit base(banco.con());
    Relogio::duration tempoBase{};
    Relogio::duration tempoCamada{};
    qint64 id = -1; // the bare inserts count up from 1, the layer's down from -1
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        base.Executa();
        const auto meio = Relogio::now();
        sql::Consulta q(banco.con(), QStringLiteral("INSERT INTO INS (ID, TXT) VALUES (:ID, :TXT)"));
        q.DefineInteiro(QStringLiteral("ID"), id--);
        q.DefineTexto(QStringLiteral("TXT"), QStringLiteral("linha"));
        q.Executa();
        tempoCamada += Relogio::now() - meio;
        tempoBase += meio - inicio;
    }
    state.counters["vezes_a_base"] =
        std::chrono::duration<double>(tempoCamada) / std::chrono::duration<double>(tempoBase);
}

} // namespace

BENCHMARK(InsercaoCamada)->Name("camada/insercao_commit_contra_insercao_crua");

BENCHMARK_MAIN();
