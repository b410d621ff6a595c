// A 100-item coupon through the dlopen'd BEMAFI32 stand-in (one locked load, apply and atomic
// rewrite of the state file per call) against the same coupon on the simulated printer's
// core in memory, the baseline of this run.
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

namespace {

constexpr int kItens = 100;

void CupomEmMemoria(benchmark::State& state)
{
    for (auto _ : state) {
        simecf::Estado e = simecf::EstadoInicial();
        simecf::ImpressoraSimulada ecf(e);
        ecf.AbreCupom(QString());
        simecf::NovoItem item{QStringLiteral("789"), QStringLiteral("PRODUTO"), QStringLiteral("01"), QString()};
        item.quantidadeMil = 1000;
        item.preco = 199;
        for (int i = 0; i < kItens; ++i)
            ecf.VendeItem(item);
        ecf.IniciaFechamento(false, false, 0);
        ecf.EfetuaPagamento(QStringLiteral("Dinheiro"), kItens * 199);
        ecf.TerminaFechamento(QString());
        benchmark::DoNotOptimize(e.coo);
    }
}

template <class F> F* Funcao(void* h, const char* nome)
{
    return reinterpret_cast<F*>(dlsym(h, nome));
}

void CupomPelaBiblioteca(benchmark::State& state)
{
    QTemporaryDir pasta;
    qputenv(simecf::kVariavelEstado, QFile::encodeName(pasta.filePath(QStringLiteral("simecf.json"))));
    void* h = dlopen(VORPANE_PASTA_LIB "/libBEMAFI32.so", RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        state.SkipWithError(dlerror());
        return;
    }
    auto abre = Funcao<int(const char*)>(h, "Bematech_FI_AbreCupom");
    auto vende = Funcao<int(const char*, const char*, const char*, const char*, const char*, int, const char*,
                            const char*, const char*)>(h, "Bematech_FI_VendeItem");
    auto inicia = Funcao<int(const char*, const char*, const char*)>(h, "Bematech_FI_IniciaFechamentoCupom");
    auto paga = Funcao<int(const char*, const char*)>(h, "Bematech_FI_EfetuaFormaPagamento");
    auto termina = Funcao<int(const char*)>(h, "Bematech_FI_TerminaFechamentoCupom");
    const QByteArray total = QByteArray::number(kItens * 199 / 100) + ',' + QByteArray::number(kItens * 199 % 100).rightJustified(2, '0');
    for (auto _ : state) {
        int ok = abre("");
        for (int i = 0; i < kItens; ++i)
            ok &= vende("789", "PRODUTO", "01", "I", "1000", 2, "199", "$", "0");
        ok &= inicia("D", "$", "0") & paga("Dinheiro", total.constData()) & termina("");
        if (ok != 1)
            state.SkipWithError("o simulador recusou o cupom");
    }
    dlclose(h);
    qunsetenv(simecf::kVariavelEstado);
}

} // namespace

BENCHMARK(CupomEmMemoria)->Name("base/cupom_100_itens_em_memoria")->Unit(benchmark::kMillisecond);
BENCHMARK(CupomPelaBiblioteca)->Name("biblioteca/cupom_100_itens_dlopen")->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
