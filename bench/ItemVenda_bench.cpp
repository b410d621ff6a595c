// The item step's database work on embedded Firebird: start the transaction, record the
// item (the coupon header on its first item), post its stock, confirm it and commit, with
// a new coupon every 20 items; against the bare insert+commit of the access layer's
// baseline on the same database in the same run. The two alternate, one of each per
// iteration, so the disk load of other programs weighs on both alike; the counter
// razao_base is the ratio of the items' total time to the bare commits' total time.
#include "SqlInsertBase.h"

#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "data/sql/uDmFireBird.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"
#include "harness/TestDatabase.h"

#include <QtCore/QCoreApplication>

#include <chrono>

namespace {

constexpr int kItensPorCupom = 20;

class ImpressoraBench : public ScriptedPrinter {
public:
    void RetornaNumeroECF(QString& texto) override { texto = QStringLiteral("001"); }
};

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

void EnfileiraItem(SaleEnvironment& ambiente)
{
    TProduto& item = ambiente.Enfileira(QStringLiteral("000001"), 1.0, 2.5);
    item.SetTipoAliquota(QStringLiteral("T"));
    item.SetAliquota(17);
    item.SetCodAliquota(QStringLiteral("T17"));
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
    SaleEnvironment ambiente(SaleEnvironment::DefaultIni(), std::make_unique<ImpressoraBench>());
    auto& impressora = static_cast<ImpressoraBench&>(ambiente.impressora());
    auto tipo = std::make_unique<TTipoOperacao>();
    tipo->SetAtualEst(QStringLiteral("S"));
    impressora.DefineEncerramento(std::make_unique<TEncerramento>(std::move(tipo)));
    auto modulo = std::make_unique<TDmFireBird>();
    TDmFireBird& dm = *modulo;
    Contexto().InstalaDmPdvFisc(std::move(modulo));
    dm.TrocaConexao(conexao.get(), Banco().Caminho());
    // a repetition goes on from the coupons of the one before it, on the same database
    static int ultimoCoo = 100;
    impressora.coo = ultimoCoo;
    int indice = kItensPorCupom;
    Relogio::duration tempoBase{};
    Relogio::duration tempoItem{};
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        base.Executa();
        const auto meio = Relogio::now();
        if (indice == kItensPorCupom) {
            ++impressora.coo;
            ambiente.fila().Limpa();
            dm.LimpaItensVendidos();
            indice = 0;
        }
        EnfileiraItem(ambiente);
        ambiente.controle().SetIndiceItem(indice);
        dm.IniciaTransacao(1);
        dm.GravaItemVenda();
        dm.BaixaEstoqueItem(indice);
        dm.ConfirmaItemVenda(indice);
        dm.ConfirmaTransacao(1);
        ++indice;
        tempoItem += Relogio::now() - meio;
        tempoBase += meio - inicio;
    }
    ultimoCoo = impressora.coo;
    const double n = double(state.iterations());
    state.counters["base_ms"] = 1000 * Segundos(tempoBase) / n;
    state.counters["item_ms"] = 1000 * Segundos(tempoItem) / n;
    state.counters["razao_base"] = Segundos(tempoItem) / Segundos(tempoBase);
}

} // namespace

VORPANE_BENCH_BASE_INSERCAO();
BENCHMARK(PassoDoItemNoBanco)->Name("passo_item/banco_embutido_contra_base")->Iterations(2000);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
