// The cross-family sale (three items, a subtotal discount, cash, cheque, an agreement and two
// cards) through each built printer row's driver and stand-in library, against the same
// coupon on the simulated printer's core in memory, the baseline of this run. Each row
// reports how many times the baseline its coupon takes ("vezes_a_base").
#include "DriverFamilia.h"
#include "Piso.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classEncerramento.h"
#include "fabricas/Fabricas.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Doubles as the registered name of the baseline row and the key under which its time is stored
// and looked up, so the store and the comparison must both use this constant.
const std::string kBase = "base/cupom_familias_em_memoria";

double Segundos(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Sums its own clock readings instead of using the library's, so the family rows can divide by a
// figure taken the same way: mean milliseconds per coupon. The unit set at registration changes
// only the printed column.
void CupomEmMemoria(benchmark::State& state)
{
    double total = 0.0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        // A fresh printer state per iteration, built inside the timed span, so its cost counts in
        // the baseline.
        simecf::Estado e = simecf::EstadoInicial();
        simecf::ImpressoraSimulada ecf(e);
        ecf.AbreCupom(QString());
        // Integer units: quantity in thousandths, money in cents. 750 at 1290 is 0.75 at 12.90,
        // the first item of the driver's coupon; the two lists must stay equal for the ratio to
        // mean anything.
        const struct {
            const char* codigo;
            qint64 quantidadeMil, preco, desconto;
        } itens[] = {{"10", 750, 1290, 0}, {"20", 1000, 1500, 0}, {"30", 1000, 2000, 200}};
        for (const auto& i : itens) {
            simecf::NovoItem item{QLatin1String(i.codigo), QStringLiteral("PRODUTO"), QStringLiteral("01"),
                                  QStringLiteral("UN")};
            item.quantidadeMil = i.quantidadeMil;
            item.preco = i.preco;
            item.desconto = i.desconto;
            ecf.VendeItem(item);
        }
        ecf.IniciaFechamento(false, false, 100);
        // The first element spells out std::pair so the type of the braced ones after it can be
        // deduced. The payments add up to 5000, that is 50.00.
        for (const auto& [forma, valor] :
             {std::pair{"Cheque", 1000}, {"Convenio", 500}, {"Dinheiro", 2000}, {"Cartao", 500}, {"Cartao", 1000}})
            ecf.EfetuaPagamento(QLatin1String(forma), valor);
        ecf.TerminaFechamento(QString());
        benchmark::DoNotOptimize(e.coo);
        total += Segundos(std::chrono::steady_clock::now() - inicio);
    }
    bench::GuardaPiso(kBase, 1000.0 * total / double(state.iterations()));
}

// One row's driver over its stand-ins in a base folder of its own, as the suite's fixture
// prepares it.
void CupomPelaFamilia(benchmark::State& state, const TLinhaImpressora& linha, const conformidade::Familia& familia)
{
    // The families that open a port at loading need it named, as the suite's fixture does.
    const IniBuilder ini =
        IniBuilder::Default()
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("CONVENIO"), QStringLiteral("04-Convenio"))
            .Set(QStringLiteral("IMPRESSORA"), QStringLiteral("PORTA"), QStringLiteral("COM1"));
    DriverContext ctx(ini, linha.cria());
    // Declared after the context because it works on the context's folder and driver; being
    // destroyed first, it clears the environment while both still exist.
    const DriverDaFamilia preparado(ctx, familia);
    TZuvImp& driver = ctx.driver();
    double total = 0.0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        driver.IniciaVenda();
        TControlePDV& controle = ctx.ambiente.controle();
        controle.SetCupomAberto(false);
        const struct {
            const char* codigo;
            double quantidade, preco, desconto;
        } itens[] = {{"10", 0.75, 12.90, 0}, {"20", 1, 15.0, 0}, {"30", 1, 20.0, 2.0}};
        bool ok = driver.AbreCupom(QString());
        for (const auto& i : itens) {
            TProduto& p = ctx.ambiente.Enfileira(QLatin1String(i.codigo), i.quantidade, i.preco, i.desconto);
            ItemDeAliquota01(p);
            // After a refusal the short circuit sends no further item, though the loop still
            // queues the rest; the failure surfaces once, at the closing test.
            ok = ok && driver.VendeItem();
            controle.IncrementaIndiceItem();
            ::Funcoes()->GravaGT();
        }
        TEncerramento& enc = *driver.Encerramento();
        // The -1.0 is the counterpart of the 100 cents handed to the simulated printer's closing.
        conformidade::PagaComTodasAsFormas(enc, -1.0);
        if (!(ok && driver.FechaCupom())) {
            state.SkipWithError("o driver recusou o cupom");
            break;
        }
        total += Segundos(std::chrono::steady_clock::now() - inicio);
    }
    if (state.iterations() > 0)
        bench::ContraPiso(state, kBase, 1000.0 * total / double(state.iterations()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Registered ahead of the family rows because benchmarks run in registration order by default,
    // and those rows need the stored baseline. A filter that leaves it out leaves them nothing to
    // compare with.
    benchmark::RegisterBenchmark(kBase.c_str(), CupomEmMemoria)->Unit(benchmark::kMicrosecond);
    // The lambdas below hold references to these elements, so the vector must stay alive and
    // unmodified until the run ends.
    static const std::vector<TLinhaImpressora> tabela = TabelaImpressoras();
    for (const TLinhaImpressora& linha : tabela) {
        const conformidade::Familia* familia = conformidade::FamiliaDe(linha.classe);
        if (!familia)
            continue;
        benchmark::RegisterBenchmark((std::string("familia/") + linha.classe).c_str(),
                                     [&linha, familia](benchmark::State& s) { CupomPelaFamilia(s, linha, *familia); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
