// The table files shared with the back office, each measured against its baseline in the
// same run: a seek by product code and by bar code in 100 000 products kept by 4 indexes
// against a read by record number; an append to MvGeral keeping its 2 indexes against the
// same record appended to a copy without indexes; the same append inside a transaction, its
// entry on the disk before each write, against the plain one; each prints its vezes_a_base.
// Every operation re-reads the header and
// the pages it walks (another program may have changed them), which is what is measured.
#include "data/dbf/ArquivosDbf.h"
#include "data/dbf/CursorDbf.h"
#include "data/dbf/IndiceNtx.h"
#include "data/dbf/TabelaDbf.h"
#include "data/exchange/JornalTabelas.h"

#include "Piso.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kProdutos = 100000;

// The floors, by the name of the benchmark that measures them.
const char* const kLeitura = "LeituraPorNumero";
const char* const kSemIndices = "InclusaoSemIndices";
const char* const kComIndices = "InclusaoMvGeralComIndices";

QString Codigo(int i)
{
    return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
}

QString Barra(int i)
{
    return QStringLiteral("789%1").arg((i * 7919) % 1000000007, 10, 10, QLatin1Char('0'));
}

struct Tabela {
    std::unique_ptr<dbf::TabelaDbf> tabela;
    std::vector<std::unique_ptr<dbf::IndiceNtx>> indices;

    Tabela(const QString& pasta, const char* nome, const QList<dbfteste::Coluna>& colunas,
           const QList<std::pair<const char*, int>>& chaves, dbf::Diario* diario = nullptr)
    {
        const QString dbf = pasta + u'/' + QString::fromLatin1(nome) + QStringLiteral(".DBF");
        dbfteste::CriaTabela(dbf, colunas);
        dbf::OpcoesTabela opcoes;
        opcoes.diario = diario;
        tabela = std::make_unique<dbf::TabelaDbf>(dbf, QString::fromLatin1(nome), opcoes);
        int n = 0;
        for (const auto& [expressao, tamanho] : chaves) {
            const QString ntx =
                pasta + u'/' + QString::fromLatin1(nome) + QString::number(++n) + QStringLiteral(".NTX");
            dbfteste::Grava(ntx, dbfteste::CabecalhoNtx(expressao, tamanho));
            indices.push_back(std::make_unique<dbf::IndiceNtx>(ntx, tabela->estrutura()));
            tabela->Mantem(indices.back().get());
        }
    }
};

// Made once for the run: the catalogue takes a while to build through the indexes.
struct Catalogo {
    QTemporaryDir pasta;
    Tabela produto{pasta.path(),
                   "PRODUTO",
                   {{"CODPROD", 'C', 5},
                    {"DESCRICAO", 'C', 40},
                    {"REFERENCIA", 'C', 20},
                    {"CODBARRA", 'C', 14},
                    {"PRECO", 'N', 12, 2}},
                   {{"CODPROD", 5}, {"UPPER(DESCRICAO)", 40}, {"REFERENCIA", 20}, {"CODBARRA", 14}}};

    Catalogo()
    {
        std::mt19937 aleatorio(100000);
        std::vector<int> ordem(kProdutos);
        for (int i = 0; i < kProdutos; ++i)
            ordem[size_t(i)] = i;
        std::shuffle(ordem.begin(), ordem.end(), aleatorio);
        for (int i : ordem) {
            produto.tabela->Inclui({{QStringLiteral("CODPROD"), Codigo(i)},
                                    {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO %1").arg(i)},
                                    {QStringLiteral("REFERENCIA"), QStringLiteral("R%1").arg(i)},
                                    {QStringLiteral("CODBARRA"), Barra(i)},
                                    {QStringLiteral("PRECO"), 1.5 + i % 100}});
        }
    }
};

Catalogo& Produtos()
{
    static Catalogo c;
    return c;
}

void LeituraPorNumero(benchmark::State& state)
{
    Catalogo& c = Produtos();
    dbf::CursorDbf cursor(*c.produto.tabela);
    std::mt19937 aleatorio(1);
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const bool achou = cursor.VaiPara(1 + aleatorio() % kProdutos);
        benchmark::DoNotOptimize(achou);
    }
    bench::GuardaPiso(kLeitura, bench::MsPorRodada(state, inicio));
}

void Busca(benchmark::State& state, int indice, const QString& coluna, QString (*valor)(int))
{
    Catalogo& c = Produtos();
    dbf::CursorDbf cursor(*c.produto.tabela);
    cursor.DefineOrdem(c.produto.indices[size_t(indice)].get());
    std::mt19937 aleatorio(1);
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const int i = int(aleatorio() % kProdutos);
        if (!cursor.Busca(cursor.ChaveDasColunas({{coluna, valor(i)}}))
            || cursor.Valor(QStringLiteral("CODPROD")).toString() != Codigo(i)) {
            return state.SkipWithError("seek found another product");
        }
    }
    bench::ContraPiso(state, kLeitura, bench::MsPorRodada(state, inicio));
}

void BuscaPorCodigo(benchmark::State& state)
{
    Busca(state, 0, QStringLiteral("CODPROD"), Codigo);
}

void BuscaPorBarra(benchmark::State& state)
{
    Busca(state, 3, QStringLiteral("CODBARRA"), Barra);
}

const QList<dbfteste::Coluna> kMvGeral = {{"CODPROD", 'C', 5},     {"DATAMOVIM", 'D', 8}, {"TIPOMOV", 'C', 1},
                                          {"CODCLIFOR", 'C', 5},   {"DOCUMENTO", 'C', 6}, {"QUANTIDADE", 'N', 12, 3},
                                          {"ESTOQANT", 'N', 12, 3}};

const QList<std::pair<const char*, int>> kChavesMvGeral = {{"CODPROD+DTOS(DATAMOVIM)+TIPOMOV+CODCLIFOR+DOCUMENTO", 25},
                                                           {"CODPROD+DTOS(DATAMOVIM)", 13}};

// An append keeping the indexes chaves; its time stored as the floor guarda when given, and
// set against the floor contra when given.
void Inclusao(benchmark::State& state, const QList<std::pair<const char*, int>>& chaves, bool jornal,
              const char* guarda, const char* contra)
{
    QTemporaryDir pasta;
    TJornalTabelas diario;
    if (jornal) {
        diario.Abre(pasta.filePath(TJornalTabelas::kArquivo));
        diario.Liga();
    }
    Tabela mv(pasta.path(), "MVGERAL", kMvGeral, chaves, jornal ? &diario : nullptr);
    std::mt19937 aleatorio(2);
    const QDate dia(2026, 12, 13);
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        mv.tabela->Inclui({{QStringLiteral("CODPROD"), Codigo(int(aleatorio() % kProdutos))},
                           {QStringLiteral("DATAMOVIM"), dia},
                           {QStringLiteral("TIPOMOV"), QStringLiteral("S")},
                           {QStringLiteral("CODCLIFOR"), QStringLiteral("99999")},
                           {QStringLiteral("DOCUMENTO"), QStringLiteral("E00041")},
                           {QStringLiteral("QUANTIDADE"), 1.0}});
    }
    const double ms = bench::MsPorRodada(state, inicio);
    if (guarda)
        bench::GuardaPiso(guarda, ms);
    if (contra)
        bench::ContraPiso(state, contra, ms);
}

void InclusaoMvGeralComIndices(benchmark::State& state)
{
    Inclusao(state, kChavesMvGeral, false, kComIndices, kSemIndices);
}

void InclusaoMvGeralNaTransacao(benchmark::State& state)
{
    Inclusao(state, kChavesMvGeral, true, nullptr, kComIndices);
}

void InclusaoSemIndices(benchmark::State& state)
{
    Inclusao(state, {}, false, kSemIndices, nullptr);
}

} // namespace

BENCHMARK(LeituraPorNumero);
BENCHMARK(BuscaPorCodigo);
BENCHMARK(BuscaPorBarra);
BENCHMARK(InclusaoSemIndices)->Iterations(20000);
BENCHMARK(InclusaoMvGeralComIndices)->Iterations(20000);
// Each append waits for its journal entry to reach the disk: fewer rounds give the figure.
BENCHMARK(InclusaoMvGeralNaTransacao)->Iterations(2000);

BENCHMARK_MAIN();
