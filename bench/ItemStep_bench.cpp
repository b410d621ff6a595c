// Items per second through the item step (worker thread, blocking hand-over, the step with
// the demonstration printer, its grand total growing, and the fake database), against the bare blocking hand-over of
// an empty call measured in the same run: the ratio is the step's own cost.
#include "BenchNucleo.h"

#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"
#include "harness/SaleEnvironment.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

constexpr int itensPorRodada = 200;
double itensPorSegundoBase = 0.0;

// Handles events until the condition holds; a run that stalls for 30 s is abandoned.
bool Processa(const std::function<bool()>& pronto)
{
    const QDeadlineTimer limite(30000);
    while (!pronto() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return pronto();
}

double Segundos(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void EntregaBloqueanteBase(benchmark::State& state)
{
    double total = 0.0;
    for (auto _ : state) {
        std::atomic<int> feitos{0};
        const auto inicio = std::chrono::steady_clock::now();
        std::thread trabalhador([&] {
            for (int i = 0; i < itensPorRodada; ++i)
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [&] { ++feitos; }, Qt::BlockingQueuedConnection);
        });
        if (!Processa([&] { return feitos == itensPorRodada; }))
            state.SkipWithError("hand-over stalled");
        trabalhador.join();
        total += Segundos(std::chrono::steady_clock::now() - inicio);
    }
    state.SetItemsProcessed(state.iterations() * itensPorRodada);
    itensPorSegundoBase = double(state.iterations() * itensPorRodada) / total;
}

// The demonstration printer with a grand total that grows at every item, as a fiscal
// printer's does: each item then really rewrites the stored grand total.
class ImpressoraComGT : public TZuvImp {
public:
    void RetornaGrandeTotal(QString& texto) override
    {
        texto = QString::number(centavos_ += 250).rightJustified(18, QLatin1Char('0'));
    }

private:
    qint64 centavos_ = 0;
};

// Items per second through the item step with the given settings file.
double ItensPorSegundo(benchmark::State& state, const QString& ini, int itens = itensPorRodada)
{
    SaleEnvironment ambiente(ini, std::make_unique<ImpressoraComGT>());
    TControlePDV& controle = ambiente.controle();
    TThreadImp2 thread;
    ambiente.fila().DefineDespertador([&thread] { thread.RetomaFila(); });
    thread.Inicia();
    double total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        thread.Para();
        ambiente.fila().Limpa();
        controle.SetIndiceItem(0);
        ambiente.banco().diario.clear();
        thread.Inicia();
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        for (int i = 0; i < itens; ++i)
            ambiente.Enfileira(QStringLiteral("P%1").arg(i), 1.0, 2.5);
        if (!Processa([&] { return controle.GetIndiceItem() == itens; }))
            state.SkipWithError("items left unsold");
        total += Segundos(std::chrono::steady_clock::now() - inicio);
    }
    thread.Para();
    state.SetItemsProcessed(state.iterations() * itens);
    return double(state.iterations() * itens) / total;
}

void PoeRazao(benchmark::State& state, double base, double taxa)
{
    if (base > 0.0)
        state.counters["vezes_a_base"] = base / taxa; // time per unit over the floor's
    else
        state.SkipWithError("the floor was not measured in this run: the filter must include it");
}

double itensPorSegundoDemo = 0.0;

// The demo's settings as a till that has sold before leaves them: the grand total (18 digits,
// scrambled) and the coupon counter already stored, so each item rewrites values of their
// stored length, as in a shop, and no run pays for adding them.
QString IniDeCaixaEmUso()
{
    return SaleEnvironment::DefaultIni()
        .replace(QStringLiteral("NUMEROCUPOM=41\n"), QStringLiteral("NUMEROCUPOM=000041\n"))
        .replace(QStringLiteral("[LOCALCONFIG]\n"),
                 QStringLiteral("[LOCALCONFIG]\nGRANDETOTAL=%1\n").arg(QStringLiteral("048").repeated(18)));
}

void PassoDoItem(benchmark::State& state)
{
    itensPorSegundoDemo = ItensPorSegundo(state, IniDeCaixaEmUso());
    PoeRazao(state, itensPorSegundoBase, itensPorSegundoDemo);
}

// The same step with years of sections in the settings file, which every item reads and
// writes (the grand total), against the demo's settings.
void PassoDoItemIniGrande(benchmark::State& state)
{
    QString ini = IniDeCaixaEmUso();
    for (int i = 0; i < 400000; ++i)
        ini += QStringLiteral("[SECAO%1]\nCHAVE=%1\n").arg(i);
    PoeRazao(state, itensPorSegundoDemo, ItensPorSegundo(state, ini));
}

} // namespace

BENCHMARK(EntregaBloqueanteBase)->Name("base/entrega_bloqueante")->Unit(benchmark::kMillisecond);
BENCHMARK(PassoDoItem)->Name("passo_item/demonstracao_banco_falso")->Unit(benchmark::kMillisecond);
BENCHMARK(PassoDoItemIniGrande)->Name("passo_item/ini_400000_secoes_contra_demo")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::ExecutaSemTela(argc, argv);
}
