// Codes typed on the sale screen until they wait in the sale queue (lookup, the item checks
// and the release, on the embedded demo database), against the product lookup alone on the
// same database measured in the same run: the ratio is the entry's own cost per code.
#include "BenchTela.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "core/tela/forms/PdvFisc.h"
#include "fabricas/Fabricas.h"
#include "harness/DemoBaseFolder.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kCodigos = 1000;
double codigosPorSegundoBase = 0.0;

QString Codigo(int i)
{
    return QStringLiteral("%1").arg(i % 12 + 1, 6, 10, QLatin1Char('0'));
}

double Segundos(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The sale screen on a demo base folder, its operator logged in and its item-sale thread
// stopped, so that typed codes stay in the queue.
struct Tela {
    TempBaseFolder pasta;
    std::unique_ptr<TFPdvFisc> pdv;
    bool pronta = false;

    Tela()
    {
        PrepareDemoBaseFolder(pasta);
        RegistraFabricas();
        DefineApresentadorMensagem([](const QString&, int, int) { return mrOk; });
        pdv = std::make_unique<TFPdvFisc>();
        if (!pdv->FormCreate()) {
            std::fprintf(stderr, "the sale screen was not created\n");
            return;
        }
        pdv->Encerra();
        auto operador = std::make_unique<TOperador>();
        operador->SetCodigo(QStringLiteral("00001"));
        ControlePDV()->SetOperador(std::move(operador));
        ParamsEcf()->ParamEcf.DescontoItem = QStringLiteral("N");
        pdv->PreparaTela();
        pdv->show();
        pdv->activateWindow();
        pdv->PrimeiroCampo()->setFocus();
        pronta = QTest::qWaitForWindowActive(pdv.get(), 5000)
                 && QApplication::focusWidget() == static_cast<QWidget*>(pdv->PrimeiroCampo());
        if (!pronta)
            std::fprintf(stderr, "the sale screen did not take the focus\n");
    }
};

Tela& TelaDemo()
{
    static Tela tela;
    return tela;
}

void BuscaProdutoBase(benchmark::State& state)
{
    if (!TelaDemo().pronta)
        return state.SkipWithError("sale screen not ready");
    double total = 0.0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        for (int i = 0; i < kCodigos; ++i)
            benchmark::DoNotOptimize(DmPdvFisc()->BuscaProduto(Codigo(i)));
        total += Segundos(std::chrono::steady_clock::now() - inicio);
    }
    state.SetItemsProcessed(state.iterations() * kCodigos);
    codigosPorSegundoBase = double(state.iterations() * kCodigos) / total;
}

void DigitadoAteAFila(benchmark::State& state)
{
    if (!TelaDemo().pronta)
        return state.SkipWithError("sale screen not ready");
    // Held here, the busy token keeps the entry from handling window messages between codes.
    ProcUnic()->TentaIniciarProcesso();
    double total = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ColProdutos()->Limpa();
        ControlePDV()->SetIndiceItem(0);
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        for (int i = 0; i < kCodigos; ++i) {
            QTest::keyClicks(QApplication::focusWidget(), Codigo(i));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        total += Segundos(std::chrono::steady_clock::now() - inicio);
        if (ColProdutos()->NumeroItens() != kCodigos)
            state.SkipWithError("codes left out of the queue");
    }
    ProcUnic()->FinalizaProcesso();
    state.SetItemsProcessed(state.iterations() * kCodigos);
    const double taxa = double(state.iterations() * kCodigos) / total;
    if (codigosPorSegundoBase > 0.0)
        state.counters["vezes_a_base"] = codigosPorSegundoBase / taxa; // time per unit over the floor's
    else
        state.SkipWithError("the floor was not measured in this run: the filter must include it");
}

} // namespace

BENCHMARK(BuscaProdutoBase)->Name("base/busca_produto_1000")->Unit(benchmark::kMillisecond);
BENCHMARK(DigitadoAteAFila)->Name("entrada/digitado_ate_a_fila_1000")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::ExecutaComTela(argc, argv, [] { TelaDemo().pdv.reset(); });
}
