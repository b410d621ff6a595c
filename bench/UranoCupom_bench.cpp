// A coupon of 100 items through the Urano driver over libDll1efc3.so, against the same
// coupon through the Bematech driver over libBEMAFI32.so measured in the same run: both
// drivers do the checks and counters of a real sale on the same simulated printer, so the
// ratio shows what the Urano driver and its library cost over the reference family.
#include "Piso.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classEncerramento.h"
#include "devices/classBematech.h"
#include "devices/classUrano.h"
#include "harness/DriverContext.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>

namespace {

constexpr int kItens = 100;

// One driver over its stand-in in a base folder of its own, as the drivers' tests prepare it.
void Cupom100Itens(benchmark::State& state, std::unique_ptr<TZuvImp> modelo, const char* origem, const char* nome,
                   const char* piso)
{
    const IniBuilder ini = IniBuilder::Default().Set(QStringLiteral("IMPRESSORA"), QStringLiteral("PORTA"),
                                                     QStringLiteral("COM1"));
    DriverContext ctx(ini, std::move(modelo));
    const QString caminho = ctx.pasta.Path(QStringLiteral("simecf.json"));
    qputenv(simecf::kVariavelEstado, QFile::encodeName(caminho));
    qputenv("VORPANE_HOME", QFile::encodeName(ctx.pasta.Path()));
    simecf::AlteraEstado([](simecf::Estado& e) { e.relogio.fixo = QDateTime(QDate(2024, 3, 15), QTime(10, 0)); },
                         caminho);
    QFile::copy(QLatin1String(origem), ctx.pasta.Path(QLatin1String(nome)));
    if (auto* bematech = dynamic_cast<TBematech*>(&ctx.driver()))
        bematech->DefineDormidor(ctx.Dormidor());
    if (auto* urano = dynamic_cast<TUrano*>(&ctx.driver()))
        urano->DefineDormidor(ctx.Dormidor());
    TZuvImp& driver = ctx.driver();
    driver.CarregaDll();
    ctx.ambiente.GuardaIdentidadeImpressora();
    bool ok = true;
    const double mediana = bench::MedianaDasRodadas(state, [&] {
        driver.IniciaVenda();
        TControlePDV& controle = ctx.ambiente.controle();
        controle.SetCupomAberto(false);
        ok = ok && driver.AbreCupom(QString());
        controle.SetCupomAberto(true);
        for (int i = 0; i < kItens && ok; ++i) {
            TProduto& p = ctx.ambiente.Enfileira(QString::number(i + 1), 1, 1.0 + i / 100.0);
            p.SetCodAliquota(QStringLiteral("01"));
            p.SetTipoQuant(QStringLiteral("I"));
            p.SetNDecimaisValor(2);
            ok = driver.VendeItem();
            controle.IncrementaIndiceItem();
            ::Funcoes()->GravaGT();
        }
        driver.Encerramento()->SetVlrDinheiro(200.0);
        ok = ok && driver.FechaCupom();
    });
    qunsetenv(simecf::kVariavelEstado);
    qunsetenv("VORPANE_HOME");
    if (!ok) {
        state.SkipWithError("o driver recusou o cupom");
        return;
    }
    if (piso)
        bench::ContraPiso(state, piso, mediana);
    else
        bench::GuardaPiso("bematech/cupom_100_itens", mediana);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("bematech/cupom_100_itens", [](benchmark::State& s) {
        Cupom100Itens(s, std::make_unique<TBematech>(), VORPANE_BEMAFI32, "libBEMAFI32.so", nullptr);
    })->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("urano/cupom_100_itens_contra_bematech", [](benchmark::State& s) {
        Cupom100Itens(s, std::make_unique<TUrano>(), VORPANE_DLL1EFC3, "libDll1efc3.so", "bematech/cupom_100_itens");
    })->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
