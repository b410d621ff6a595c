// The access layer's single-row insert, outside a transaction (so committed by the
// short transaction the layer opens), against the bare client-API baseline.
#include "SqlInsertBase.h"

#include "data/firebird/Consulta.h"

namespace {

void InsercaoCamada(benchmark::State& state)
{
    bench::BancoBench banco;
    qint64 id = 0;
    for (auto _ : state) {
        sql::Consulta q(banco.con(), QStringLiteral("INSERT INTO INS (ID, TXT) VALUES (:ID, :TXT)"));
        q.DefineInteiro(QStringLiteral("ID"), ++id);
        q.DefineTexto(QStringLiteral("TXT"), QStringLiteral("linha"));
        q.Executa();
    }
}

} // namespace

VORPANE_BENCH_BASE_INSERCAO();
BENCHMARK(InsercaoCamada)->Name("camada/insercao_commit");

BENCHMARK_MAIN();
