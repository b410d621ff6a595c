// The BEMAFI32 stand-in, dlopen'd as a driver loads it (one locked load, apply and, when
// something changed, durable write of the state per call):
// - a 100-item coupon against the same coupon on the simulated printer's core in memory,
//   the floor of this run ("vezes_a_base");
// - a day of 40 coupons on one printer: the 40th coupon against the 1st of the same day
//   ("cupom_40_vezes_o_1"), which stays near 1 while a call's cost does not grow with the
//   documents already printed.
#include "Piso.h"

#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <dlfcn.h>
#include <vector>

namespace {

constexpr int kItens = 100;

void CupomEmMemoria(benchmark::State& state)
{
    bench::GuardaPiso(
        "cupom_em_memoria", bench::MedianaDasRodadas(state, [] {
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
        }));
}

template <class F> F* Funcao(void* h, const char* nome)
{
    return reinterpret_cast<F*>(dlsym(h, nome));
}

// The stand-in library over a state file of its own, for one benchmark.
class Biblioteca {
public:
    Biblioteca()
    {
        qputenv(simecf::kVariavelEstado, QFile::encodeName(pasta_.filePath(QStringLiteral("simecf.json"))));
        h_ = dlopen(VORPANE_PASTA_LIB "/libBEMAFI32.so", RTLD_NOW | RTLD_LOCAL);
        if (!h_)
            return;
        abre_ = Funcao<int(const char*)>(h_, "Bematech_FI_AbreCupom");
        vende_ = Funcao<int(const char*, const char*, const char*, const char*, const char*, int, const char*,
                            const char*, const char*)>(h_, "Bematech_FI_VendeItem");
        inicia_ = Funcao<int(const char*, const char*, const char*)>(h_, "Bematech_FI_IniciaFechamentoCupom");
        paga_ = Funcao<int(const char*, const char*)>(h_, "Bematech_FI_EfetuaFormaPagamento");
        termina_ = Funcao<int(const char*)>(h_, "Bematech_FI_TerminaFechamentoCupom");
    }
    ~Biblioteca()
    {
        if (h_)
            dlclose(h_);
        qunsetenv(simecf::kVariavelEstado);
    }
    bool Carregada() const { return h_ != nullptr; }
    // A new printer: the state file and the files beside it start over.
    void NovaImpressora()
    {
        QDir(pasta_.path()).removeRecursively();
        QDir().mkpath(pasta_.path());
    }
    bool Cupom(int itens)
    {
        const QByteArray total =
            QByteArray::number(itens * 199 / 100) + ',' + QByteArray::number(itens * 199 % 100).rightJustified(2, '0');
        int ok = abre_("");
        for (int i = 0; i < itens; ++i)
            ok &= vende_("789", "PRODUTO", "01", "I", "1000", 2, "199", "$", "0");
        ok &= inicia_("D", "$", "0") & paga_("Dinheiro", total.constData()) & termina_("");
        return ok == 1;
    }

private:
    QTemporaryDir pasta_;
    void* h_ = nullptr;
    int (*abre_)(const char*) = nullptr;
    int (*vende_)(const char*, const char*, const char*, const char*, const char*, int, const char*, const char*,
                  const char*) = nullptr;
    int (*inicia_)(const char*, const char*, const char*) = nullptr;
    int (*paga_)(const char*, const char*) = nullptr;
    int (*termina_)(const char*) = nullptr;
};

void CupomPelaBiblioteca(benchmark::State& state)
{
    Biblioteca b;
    if (!b.Carregada()) {
        state.SkipWithError(dlerror());
        return;
    }
    const double mediana = bench::MedianaDasRodadas(state, [&] {
        if (!b.Cupom(kItens))
            state.SkipWithError("o simulador recusou o cupom");
    });
    bench::ContraPiso(state, "cupom_em_memoria", mediana);
}

constexpr int kCuponsDoDia = 40;
constexpr int kItensPorCupom = 10;

// Each round is a fresh printer's day; the 1st and the 40th coupon are timed in every day
// and their medians compared.
void QuarentaCupons(benchmark::State& state)
{
    Biblioteca b;
    if (!b.Carregada()) {
        state.SkipWithError(dlerror());
        return;
    }
    std::vector<double> primeiro, ultimo;
    for (auto _ : state) {
        b.NovaImpressora();
        for (int c = 1; c <= kCuponsDoDia; ++c) {
            const auto inicio = std::chrono::steady_clock::now();
            if (!b.Cupom(kItensPorCupom))
                state.SkipWithError("o simulador recusou o cupom");
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
            if (c == 1)
                primeiro.push_back(ms);
            else if (c == kCuponsDoDia)
                ultimo.push_back(ms);
        }
    }
    state.counters["cupom_1_ms"] = bench::Mediana(primeiro);
    state.counters["cupom_40_ms"] = bench::Mediana(ultimo);
    if (bench::Mediana(primeiro) > 0)
        state.counters["cupom_40_vezes_o_1"] = bench::Mediana(ultimo) / bench::Mediana(primeiro);
}

} // namespace

BENCHMARK(CupomEmMemoria)->Name("base/cupom_100_itens_em_memoria")->Unit(benchmark::kMillisecond);
BENCHMARK(CupomPelaBiblioteca)->Name("biblioteca/cupom_100_itens_dlopen")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QuarentaCupons)
    ->Name("biblioteca/dia_de_40_cupons_de_10_itens")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
