// The item step's database work on embedded Firebird: start the transaction, record the
// item (the coupon header on its first item), post its stock, confirm it and commit, with
// a new coupon every 20 items; against the bare insert+commit of the access layer's
// baseline on the same database in the same run. The two alternate, one of each per
// iteration, so the disk load of other programs weighs on both alike; the counter
// vezes_a_base is the ratio of the items' total time to the bare commits' total time.
#include "BenchNucleo.h"
#include "PassoItemBanco.h"
#include "SqlInsertBase.h"

#include "harness/TestDatabase.h"

#include <chrono>

namespace {

// One database for the baseline and the subject, with the baseline's table beside the till's.
TestDatabase& Banco()
{
    static TestDatabase banco;
    static const bool pronto = [] {
        banco.con().ExecutaDireto(
            QStringLiteral("CREATE TABLE INS (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(40))"));
        banco.Insere(QStringLiteral("Produto"), {{{QStringLiteral("CodProd"), QStringLiteral("000001")},
                                                  {QStringLiteral("unidadesaida"), QStringLiteral("UN")},
                                                  {QStringLiteral("Preco"), 2.5}}});
        banco.Insere(QStringLiteral("CompProd"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                   {QStringLiteral("CodProd"), QStringLiteral("000001")},
                                                   {QStringLiteral("CodGrade"), QStringLiteral("0000")},
                                                   {QStringLiteral("Estoque"), 1e9}}});
        return true;
    }();
    (void)pronto;
    return banco;
}

using Relogio = std::chrono::steady_clock;

double Segundos(Relogio::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void PassoDoItemNoBanco(benchmark::State& state)
{
    auto conexao = Banco().OutraConexao();
    bench::InsercaoCommit base(*conexao);
    // a repetition goes on from the coupons of the one before it, on the same database
    static int ultimoCoo = 100;
    bench::PassoItemBanco passo(*conexao, Banco().Caminho(), 1, ultimoCoo);
    Relogio::duration tempoBase{};
    Relogio::duration tempoItem{};
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        base.Executa();
        const auto meio = Relogio::now();
        passo.Vende(QStringLiteral("000001"));
        tempoItem += Relogio::now() - meio;
        tempoBase += meio - inicio;
    }
    ultimoCoo = passo.Coo();
    const double n = double(state.iterations());
    state.counters["base_ms"] = 1000 * Segundos(tempoBase) / n;
    state.counters["item_ms"] = 1000 * Segundos(tempoItem) / n;
    state.counters["vezes_a_base"] = Segundos(tempoItem) / Segundos(tempoBase);
}

} // namespace

BENCHMARK(PassoDoItemNoBanco)->Name("passo_item/banco_embutido_contra_base")->Iterations(2000);

int main(int argc, char** argv)
{
    return bench::ExecutaSemTela(argc, argv);
}
