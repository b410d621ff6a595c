// A 100-item coupon closed in cash through each family's driver over its stand-in library
// (TSweda over libSWECF.so, whose every item is one command frame built, sent, parsed and
// answered; TDaruma over libDaruma32.so; TUrano over libDll1efc3.so; TSwedaST100 over
// libCONVECF.so, the Bematech driver under another library's names; TDigiarte over
// libECF32M.so, whose every command adds an ObtemRetorno round for its reply; TEpson over
// libInterfaceEpson.so, whose every item is followed by its discount call), against the same
// coupon through TBematech over libBEMAFI32.so in the same run, the floor: one library call
// per item on the same simulated printer. Each row reports how many times the floor its
// coupon takes ("vezes_bematech"); a normal item sends no settling query. TElgin over
// libDLLG2.so and libelgin.so pays, after every item, for the grand total the item step
// stores: an elgin.dll query with the interpreter closed before it and opened again after.
#include "DriverFamilia.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classEncerramento.h"
#include "devices/elgin/classElgin.h"
#include "devices/sweda/classSwedaST100.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kItens = 100;

double segundosBematech = 0.0; // per coupon, set by the floor

double Segundos(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The driver over its family's stand-ins in a base folder of its own, as the drivers'
// suites prepare it; each iteration sells one coupon of kItens items and closes it in cash.
double CupomDeCemItens(benchmark::State& state, std::unique_ptr<TZuvImp> criado, const char* classe)
{
    const conformidade::Familia& familia = *conformidade::FamiliaDe(classe);
    DriverContext ctx(
        IniBuilder::Default().Set(QStringLiteral("IMPRESSORA"), QStringLiteral("PORTA"), QStringLiteral("COM1")),
        std::move(criado));
    const DriverDaFamilia preparado(ctx, familia);
    TZuvImp& driver = ctx.driver();
    TControlePDV& controle = ctx.ambiente.controle();
    double total = 0.0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        driver.IniciaVenda();
        controle.SetCupomAberto(false);
        bool ok = driver.AbreCupom(QString());
        controle.SetCupomAberto(ok);
        for (int i = 0; i < kItens && ok; ++i) {
            TProduto& p = ctx.ambiente.Enfileira(QString::number(1000 + i), 1, 1.25);
            ItemDeAliquota01(p);
            ok = driver.VendeItem();
            controle.IncrementaIndiceItem();
            ::Funcoes()->GravaGT(); // as the item step stores it, for the next item's check
        }
        driver.Encerramento()->SetVlrDinheiro(kItens * 1.25);
        if (!(ok && driver.FechaCupom())) {
            state.SkipWithError("o driver recusou o cupom");
            break;
        }
        total += Segundos(std::chrono::steady_clock::now() - inicio);
    }
    return state.iterations() > 0 ? total / double(state.iterations()) : 0.0;
}

void Bematech(benchmark::State& state)
{
    segundosBematech = CupomDeCemItens(state, std::make_unique<TBematech>(), "TBematech");
}

template <class Driver> void Familia(benchmark::State& state, const char* classe)
{
    const double segundos = CupomDeCemItens(state, std::make_unique<Driver>(), classe);
    if (segundosBematech > 0.0 && segundos > 0.0)
        state.counters["vezes_bematech"] = segundos / segundosBematech;
    else
        state.SkipWithError("o piso (TBematech) não foi medido nesta execução");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("piso/cupom_100_itens_bematech", Bematech)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("sweda/cupom_100_itens", Familia<TSweda>, "TSweda")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("daruma/cupom_100_itens", Familia<TDaruma>, "TDaruma")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("urano/cupom_100_itens", Familia<TUrano>, "TUrano")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("sweda_st/cupom_100_itens", Familia<TSwedaST100>, "TSwedaST100")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("digiarte/cupom_100_itens", Familia<TDigiarte>, "TDigiarte")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("elgin/cupom_100_itens", Familia<TElgin>, "TElgin")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("epson/cupom_100_itens", Familia<TEpson>, "TEpson")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
