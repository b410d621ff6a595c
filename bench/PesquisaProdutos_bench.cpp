// The product search grid's first page (50 rows) on 200,000 generated products, through
// the model the data module returns, against the bare select of the same rows through the
// client API alone, in the same run: code, description and unit with the same description
// condition and order, first 50 rows fetched. The grouped form (stock summed per product)
// is read against its own bare grouped select. One bare select and one search per
// iteration, timed apart, so a busy machine weighs on both alike: vezes_a_base is the
// searches' total time over the bare selects' (goal: at most 2×).
#include "BancoBench.h"
#include "SelectBase.h"

#include "data/firebird/DataSetPesquisa.h"

#include "harness/GeradorProdutos.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kProdutos = 200000;

// One database for the whole run: generating the products is the slow part.
struct Ambiente {
    Ambiente()
    {
        const sql::ParametrosConexao p = bench::CriaBanco(pasta);
        {
            auto con = sql::Conexao::Conecta(p);
            gerador::GeraProdutos(*con, kProdutos);
        }
        bench::InstalaContexto(p);
        dm = std::make_unique<bench::DmSemParametros>();
        dm->Create();
    }
    void Campos(const QString& campos)
    {
        sql::Consulta q(
            *dm->RetornaConexaoLocal(),
            QStringLiteral("update or insert into ConfPesquisa (Tabela, Campos) values ('COMBOPRODUTO', :C) "
                           "matching (Tabela)"));
        q.DefineTexto(QStringLiteral("C"), campos);
        q.Executa();
    }
    QTemporaryDir pasta;
    std::unique_ptr<bench::DmSemParametros> dm;
};

Ambiente& Amb()
{
    static Ambiente a;
    return a;
}

const char* const kTextos[] = {"A", "ARR", "ARROZ", ""};

void LePagina(QAbstractItemModel* m, benchmark::State& state)
{
    for (int i = 0; i < m->rowCount(); ++i)
        benchmark::DoNotOptimize(m->data(m->index(i, 0)));
    if (m->rowCount() != TDataSetPesquisa::kPagina)
        state.SkipWithError("a primeira página não tem 50 linhas");
}

// The first page of the bare select, as many rows as the grid's page.
const QString kBasePadrao = QStringLiteral(
    "SELECT CODPROD, DESCRICAO, UNIDADESAIDA FROM PRODUTO WHERE DESCRICAO STARTING WITH ? ORDER BY DESCRICAO, CODPROD");

const QString kBaseAgrupada = QStringLiteral(
    "SELECT PRODUTO.CODPROD, PRODUTO.DESCRICAO, SUM(COMPPROD.ESTOQUE) ESTOQUE FROM PRODUTO LEFT JOIN COMPPROD ON "
    "(PRODUTO.CODPROD = COMPPROD.CODPROD AND COMPPROD.CODEMPRESA = '01') WHERE PRODUTO.DESCRICAO STARTING WITH ? "
    "GROUP BY PRODUTO.CODPROD, PRODUTO.DESCRICAO ORDER BY PRODUTO.DESCRICAO, PRODUTO.CODPROD");

void ContraBase(benchmark::State& state, const QString& campos, const QString& sqlBase)
{
    using Relogio = std::chrono::steady_clock;
    Ambiente& a = Amb();
    a.Campos(campos);
    bench::SelectBase select(*a.dm->RetornaConexaoLocal(), sqlBase);
    const QString texto = QString::fromLatin1(kTextos[state.range(0)]);
    Relogio::duration base{};
    Relogio::duration pesquisa{};
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        const int linhas = select.Le(texto, TDataSetPesquisa::kPagina);
        const auto meio = Relogio::now();
        LePagina(a.dm->PesquisaProdutos(texto), state);
        pesquisa += Relogio::now() - meio;
        base += meio - inicio;
        if (linhas != TDataSetPesquisa::kPagina)
            state.SkipWithError("a primeira página não tem 50 linhas");
    }
    state.counters["vezes_a_base"] = std::chrono::duration<double>(pesquisa) / std::chrono::duration<double>(base);
    state.SetLabel(texto.isEmpty() ? "(vazio)" : texto.toStdString());
}

void PadraoContraBase(benchmark::State& state)
{
    ContraBase(state, QString(), kBasePadrao);
}

void AgrupadaContraBase(benchmark::State& state)
{
    ContraBase(state, QStringLiteral("CODPROD#DESCRICAO#ESTOQUE#"), kBaseAgrupada);
}

} // namespace

BENCHMARK(PadraoContraBase)
    ->Name("pesquisa/campos_padrao_contra_select")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AgrupadaContraBase)
    ->Name("pesquisa/campos_agrupados_contra_select_agrupado")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
