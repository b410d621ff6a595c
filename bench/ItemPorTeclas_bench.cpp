// The whole item path by keys: a code typed in the product box and Enter, until the item-sale
// thread has printed it on the demonstration printer, committed it to the embedded demo
// database and shown it in the grid; against the bare insert+commit on the same database in
// the same run. The two alternate, one of each per iteration, so the load of other programs
// weighs on both alike; the counter vezes_a_base is the items' total time over the commits'.
#include "BenchTela.h"
#include "SqlInsertBase.h"

#include "closing/operador/forms/Senha.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/tela/forms/PdvFisc.h"
#include "fabricas/Fabricas.h"
#include "fabricas/forms/DialogosFechamento.h"
#include "harness/DemoBaseFolder.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>

#include <chrono>
#include <cstdio>

namespace {

// Generous: an item commits with forced writes, and a loaded machine can take seconds per flush.
constexpr int kEsperaMs = 30000;

double Segundos(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void Login(TFSenha* senha)
{
    auto* codigo = FindControl<QLineEdit>(senha, QStringLiteral("EdtCodOper"));
    auto* caixaSenha = FindControl<QLineEdit>(senha, QStringLiteral("EdtSenha"));
    codigo->setFocus();
    QTest::keyClicks(codigo, QStringLiteral("00001"));
    QTest::keyClick(codigo, Qt::Key_Return);
    caixaSenha->setFocus();
    QTest::keyClicks(caixaSenha, QStringLiteral("1234"));
    QTest::keyClick(caixaSenha, Qt::Key_Return);
}

// The sale screen on a demo base folder, logged in through its own dialog, with its real
// item-sale thread; beside it a second attachment to the same database for the baseline.
struct Tela {
    TempBaseFolder pasta;
    std::unique_ptr<TFPdvFisc> pdv;
    std::unique_ptr<sql::Conexao> base;
    QAbstractItemModel* grade = nullptr;
    bool pronta = false;

    Tela() { pronta = Prepara(); }

    bool Prepara()
    {
        PrepareDemoBaseFolder(pasta);
        RegistraFabricas();
        RegistraDialogosFechamento();
        DefineApresentadorMensagem([](const QString&, int, int) { return mrOk; });
        ModalDriver driver;
        driver.Expect<TFSenha>(&Login);
        pdv = std::make_unique<TFPdvFisc>();
        if (!pdv->FormCreate())
            return Falha("the sale screen was not created");
        ParamsEcf()->ParamEcf.DescontoItem = QStringLiteral("N");
        pdv->PreparaTela();
        pdv->show();
        if (!driver.Finish() || !QTest::qWaitFor([&] { return pdv->isEnabled() && ProcUnic()->Livre(); }, kEsperaMs))
            return Falha("the operator was not logged in");
        pdv->activateWindow();
        if (!QTest::qWaitForWindowActive(pdv.get(), kEsperaMs))
            return Falha("the sale screen did not take the focus");
        pdv->PrimeiroCampo()->setFocus();
        grade = FindControl<QListView>(pdv.get(), QStringLiteral("GridVendas"))->model();
        sql::ParametrosConexao p;
        p.caminho = pasta.Path(QStringLiteral("VORPANE.FDB"));
        p.usuario = QStringLiteral("SYSDBA");
        base = sql::Conexao::Conecta(p);
        base->ExecutaDireto(QStringLiteral("CREATE TABLE INS (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(40))"));
        return grade != nullptr;
    }
    static bool Falha(const char* motivo)
    {
        std::fprintf(stderr, "%s\n", motivo);
        return false;
    }
};

Tela& TelaDemo()
{
    static Tela tela;
    return tela;
}

// Waits as the program's own event loop does, woken by the row's arrival. QTest::qWaitFor
// sleeps 10 ms between looks, a pause of its own added to an item that takes a few ms.
bool EsperaLinha(QAbstractItemModel* grade, int linhas)
{
    QEventLoop laco;
    const auto confere = [&] {
        if (grade->rowCount() > linhas)
            laco.quit();
    };
    const auto inserida = QObject::connect(grade, &QAbstractItemModel::rowsInserted, &laco, confere);
    const auto refeita = QObject::connect(grade, &QAbstractItemModel::modelReset, &laco, confere);
    QTimer::singleShot(kEsperaMs, &laco, &QEventLoop::quit);
    if (grade->rowCount() <= linhas)
        laco.exec();
    QObject::disconnect(inserida);
    QObject::disconnect(refeita);
    return grade->rowCount() > linhas;
}

// One code by keys, timed until its row is in the grid.
bool ItemPorTeclas(Tela& t, int i, double& segundos)
{
    const int linhas = t.grade->rowCount();
    const auto inicio = std::chrono::steady_clock::now();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("%1").arg(i % 12 + 1, 6, 10, QLatin1Char('0')));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const bool mostrado = EsperaLinha(t.grade, linhas);
    segundos += Segundos(std::chrono::steady_clock::now() - inicio);
    return mostrado;
}

void ItemPorTeclasContraBase(benchmark::State& state)
{
    Tela& t = TelaDemo();
    if (!t.pronta)
        return state.SkipWithError("sale screen not ready");
    bench::InsercaoCommit insercao(*t.base);
    double itens = 0.0;
    double base = 0.0;
    int i = 0;
    for (auto _ : state) {
        if (!ItemPorTeclas(t, i++, itens))
            return state.SkipWithError("the item did not reach the grid");
        const auto inicio = std::chrono::steady_clock::now();
        insercao.Executa();
        base += Segundos(std::chrono::steady_clock::now() - inicio);
    }
    state.counters["vezes_a_base"] = base > 0.0 ? itens / base : 0.0;
    state.counters["ms_item"] = 1000.0 * itens / double(state.iterations());
    state.counters["ms_base"] = 1000.0 * base / double(state.iterations());
}

} // namespace

// Bounded: every item stays in the one open coupon.
BENCHMARK(ItemPorTeclasContraBase)
    ->Name("item/por_teclas_contra_insercao_commit")
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::ExecutaComTela(argc, argv, [] {
        Tela& t = TelaDemo();
        if (t.pdv)
            t.pdv->Encerra();
        t.pdv.reset();
        t.base.reset();
    });
}
