// The product search grid's first page (50 rows) on 200,000 generated products, through
// the model the data module returns, against the bare select of the same rows in the same
// run: code, description and unit with the same description condition and order, first
// 50 rows fetched. The grouped form (stock summed per product) is read against its own
// bare grouped select.
#include "BancoBench.h"

#include "data/firebird/CursorPesquisa.h"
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
        sql::Consulta q(*dm->RetornaConexaoLocal(),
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

void Modelo(benchmark::State& state, const QString& campos)
{
    Ambiente& a = Amb();
    a.Campos(campos);
    const QString texto = QString::fromLatin1(kTextos[state.range(0)]);
    for (auto _ : state)
        LePagina(a.dm->PesquisaProdutos(texto), state);
    state.SetLabel(texto.isEmpty() ? "(vazio)" : texto.toStdString());
}

// The bare select's first page; false when it has not 50 rows.
bool LeBase(Ambiente& a, const QString& sql, const QString& texto)
{
    sql::Consulta q(*a.dm->RetornaConexaoLocal(), sql);
    q.DefineTexto(QStringLiteral("T"), texto);
    auto cursor = q.AbreCursor();
    cursor->Busca(TDataSetPesquisa::kPagina);
    for (int i = 0; i < cursor->NumLinhas(); ++i)
        benchmark::DoNotOptimize(cursor->CampoEm(i, 0).Texto());
    return cursor->NumLinhas() == TDataSetPesquisa::kPagina;
}

void Bare(benchmark::State& state, const QString& sql)
{
    Ambiente& a = Amb();
    const QString texto = QString::fromLatin1(kTextos[state.range(0)]);
    for (auto _ : state)
        if (!LeBase(a, sql, texto))
            state.SkipWithError("a primeira página não tem 50 linhas");
    state.SetLabel(texto.isEmpty() ? "(vazio)" : texto.toStdString());
}

const QString kBasePadrao = QStringLiteral(
    "SELECT CODPROD, DESCRICAO, UNIDADESAIDA FROM PRODUTO WHERE DESCRICAO STARTING WITH :T ORDER BY DESCRICAO, CODPROD");

// One bare select and one search per iteration, timed apart, so a busy machine weighs on
// both alike: razao_base is the searches' total time over the bare selects', against 2x.
void PadraoContraBase(benchmark::State& state)
{
    using Relogio = std::chrono::steady_clock;
    Ambiente& a = Amb();
    a.Campos(QString());
    const QString texto = QString::fromLatin1(kTextos[state.range(0)]);
    Relogio::duration base{};
    Relogio::duration pesquisa{};
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        const bool completa = LeBase(a, kBasePadrao, texto);
        const auto meio = Relogio::now();
        LePagina(a.dm->PesquisaProdutos(texto), state);
        pesquisa += Relogio::now() - meio;
        base += meio - inicio;
        if (!completa)
            state.SkipWithError("a primeira página não tem 50 linhas");
    }
    const double razao = std::chrono::duration<double>(pesquisa) / std::chrono::duration<double>(base);
    state.counters["razao_base"] = razao;
    state.counters["dentro_da_meta"] = razao <= 2.0 ? 1 : 0;
    state.SetLabel(texto.isEmpty() ? "(vazio)" : texto.toStdString());
}

void ModeloPadrao(benchmark::State& state)
{
    Modelo(state, QString());
}

void BasePadrao(benchmark::State& state)
{
    Bare(state, kBasePadrao);
}

void ModeloAgrupado(benchmark::State& state)
{
    Modelo(state, QStringLiteral("CODPROD#DESCRICAO#ESTOQUE#"));
}

void BaseAgrupada(benchmark::State& state)
{
    Bare(state, QStringLiteral("SELECT PRODUTO.CODPROD, PRODUTO.DESCRICAO, SUM(COMPPROD.ESTOQUE) ESTOQUE FROM PRODUTO "
                               "LEFT JOIN COMPPROD ON (PRODUTO.CODPROD = COMPPROD.CODPROD AND "
                               "COMPPROD.CODEMPRESA = '01') WHERE PRODUTO.DESCRICAO STARTING WITH :T "
                               "GROUP BY PRODUTO.CODPROD, PRODUTO.DESCRICAO ORDER BY PRODUTO.DESCRICAO, "
                               "PRODUTO.CODPROD"));
}

} // namespace

BENCHMARK(BasePadrao)->Name("base/select_simples")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(ModeloPadrao)->Name("pesquisa/campos_padrao")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(PadraoContraBase)->Name("pesquisa/campos_padrao_contra_base")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BaseAgrupada)->Name("base/select_agrupado")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(ModeloAgrupado)->Name("pesquisa/campos_agrupados")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
