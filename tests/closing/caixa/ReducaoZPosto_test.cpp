// The Z at a fuel station asked from the functions menu opened by the sale keys: the pending
// fuellings and the remaining volume go through the item sale and the closing as coupons,
// before the Z or, with a Z pending from an earlier day, after it.
#include "ConfirmaReducaoZ.h"

#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/operador/forms/FunEcf.h"
#include "core/config/Contexto.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classAbastecimento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "core/tela/TeclasFuncao.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"
#include "harness/TelaTeclasVazia.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

const QString kSemEncerrantes =
    QStringLiteral("Não existe movimento de combustíveis. \rNão será impresso o controle de encerrantes.");
const QString kPendentesAntes =
    QStringLiteral("Atenção: \rExistem abastecimentos pendentes/remanescentes que deverão "
                   "ser finalizados antes da redução Z!\rConfirma a emissão desses cupons?");

// Builds a fuelling of GAS at 5,00 a litre. The value is given by the caller and not calculated,
// so it has to agree with the litres: 10 litres go with 50, 4 with 20 and 2 with 10.
std::unique_ptr<TAbastecimento> Abastecimento(const char* bico, double litros, double valor)
{
    auto a = std::make_unique<TAbastecimento>();
    a->SetCodProd(QStringLiteral("GAS"));
    a->SetCodBico(QLatin1String(bico));
    a->SetHora(QStringLiteral("09:30"));
    a->SetLitros(litros);
    a->SetPrecoUnitario(5.0);
    a->SetValor(valor);
    a->SetGrade(QStringLiteral("0001"));
    return a;
}

// Two fuellings pending, of 50 and 20, and a remaining volume of 10 on a third nozzle. Each call
// builds a new collection, and a deletion does not shorten it; the tests therefore count the calls
// to ExcluiAbastecimento.
class BancoPosto : public FakeDatabase {
public:
    std::unique_ptr<TColAbastecimento> BuscaAbastecimentosBico(const QString&) override
    {
        auto c = std::make_unique<TColAbastecimento>();
        c->Add(Abastecimento("01", 10, 50));
        c->Add(Abastecimento("02", 4, 20));
        return c;
    }
    std::unique_ptr<TColAbastecimento> BuscaVolumesVendidosBico() override
    {
        auto c = std::make_unique<TColAbastecimento>();
        c->Add(Abastecimento("03", 2, 10));
        return c;
    }
    void BuscaTurnoAtual(const QString&, QString& turno) override { turno = QStringLiteral("01"); }
};

// A printer whose answer about a pending Z each test chooses; by default there is none.
class ImpressoraPosto : public ScriptedPrinter {
public:
    bool zPendente = false;
    bool VerificaReducaoZPendente() override { return zPendente; }
};

// Runs the menu, the item sale and the closing together over scripted devices. The lists get one
// entry per coupon at the moment its closing is asked for, which is how the tests prove the order
// of sales, deletions and the Z.
class ReducaoZPosto : public ::testing::Test {
protected:
    ReducaoZPosto() : ambiente(SaleEnvironment::DefaultIni(), std::make_unique<ImpressoraPosto>())
    {
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoPosto>());
        ambiente.banco().produtos[QStringLiteral("GAS")] = [](TProduto& p) { p.SetCodProd(QStringLiteral("GAS")); };
        ambiente.GuardaIdentidadeImpressora();
        ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
        auto operador = std::make_unique<TOperador>();
        operador->SetReducaoZ(true);
        ControlePDV()->SetOperador(std::move(operador));
        // The items are sold from the event loop the keys wait in, as the item thread's steps are.
        ColProdutos()->DefineDespertador([this] { QTimer::singleShot(0, [this] { escalonador.ExecutaPendentes(); }); });
        // A termination noted earlier is forgotten before the counter is installed, and the
        // earlier receiver is kept so that the destructor can put it back.
        EsqueceTermino();
        termino_ = DefineReceptorTermino([this] { ++terminos; });
    }
    // The waker and the receiver both capture this fixture, so they are taken off before its
    // members are destroyed.
    ~ReducaoZPosto() override
    {
        ColProdutos()->DefineDespertador({});
        DefineReceptorTermino(std::move(termino_));
        EsqueceTermino();
    }
    // The cast holds because the constructor handed the environment an ImpressoraPosto.
    ImpressoraPosto& impressora() { return static_cast<ImpressoraPosto&>(ambiente.impressora()); }

    // F12 opens the menu and clicks its Z button. The closing screen is stood in for by
    // `fecha`: true closes the coupon on the printer and in the controller.
    void ReducaoZ(const std::function<bool()>& fecha)
    {
        TRegistroDialogo encerramento(Dialogos::Encerramento, [&](bool) {
            // The counts are taken before `fecha` runs, so they show what had been done when the
            // coupon reached its closing, not after it.
            itensPorCupom << ColProdutos()->NumeroItens();
            excluidosAoFechar << ambiente.banco().Chamadas(QStringLiteral("ExcluiAbastecimento"));
            zAoFechar << impressora().Chamadas(QStringLiteral("ReducaoZ"));
            if (!fecha())
                return;
            // The coupon has to be closed on both sides; with only one of them changed, the
            // printer and the controller would disagree on whether a sale is open.
            impressora().cupomAbertoNaImpressora = false;
            ControlePDV()->SetCupomAberto(false);
        });
        TRegistroDialogo menu(Dialogos::FuncoesEcf, [this](TTeclasFuncao& t) {
            ModalDriver driver;
            driver.Expect<TFFunEcf>([](TFFunEcf* m) {
                FindControl<QPushButton>(m, QStringLiteral("BtReducaoZ"))->click();
                if (m->isVisible())
                    m->reject();
            });
            TFFunEcf::Executa(nullptr, &t);
            EXPECT_TRUE(driver.Finish());
        });
        // Both registrations are local to this method, so the key is pressed while they are still
        // alive.
        teclas.TeclaFuncao(Qt::Key_F12);
    }

    SaleEnvironment ambiente;
    MessageScript mensagens;
    TEscalonadorEmLinha escalonador;
    TelaTeclasVazia tela;
    TTeclasFuncao teclas{tela};
    QList<int> itensPorCupom;
    QList<int> excluidosAoFechar;
    QList<int> zAoFechar;
    int terminos = 0;
    ReceptorTermino termino_;
};

// Refusing the coupons gives up the Z as well: nothing is sold, nothing is reduced and the program
// goes on.
TEST_F(ReducaoZPosto, NaoAosPendentesNaoFazAZ)
{
    mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim).Expect(kPendentesAntes, mtInformacao, mbSimNao, mrNao);
    ReducaoZ([] { return true; });
    EXPECT_TRUE(itensPorCupom.isEmpty());
    EXPECT_EQ(impressora().Chamadas(QStringLiteral("ReducaoZ")), 0);
    EXPECT_EQ(terminos, 0);
}

// One coupon for the pending fuellings and one for the remaining volume, each through the
// item sale and the closing; the fuellings leave the pending list only once theirs closed.
TEST_F(ReducaoZPosto, PendentesVendidosEFechadosAntesDaZ)
{
    mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim)
        .Expect(kPendentesAntes, mtInformacao, mbSimNao, mrSim)
        .Expect(kSemEncerrantes, mtInformacao);
    ReducaoZ([] { return true; });
    // The two pending fuellings share the first coupon and the remaining volume makes the second.
    EXPECT_EQ(itensPorCupom, (QList<int>{2, 1}));
    EXPECT_EQ(excluidosAoFechar, (QList<int>{0, 2})) << "deleted once their coupon closed";
    // No Z had been made at either closing, so the one counted below came after both coupons.
    EXPECT_EQ(zAoFechar, (QList<int>{0, 0}));
    // The remaining volume is sold but is not a pending fuelling, so there are two deletions for
    // three items.
    EXPECT_EQ(ambiente.banco().Chamadas(QStringLiteral("ExcluiAbastecimento")), 2) << "each pending fuelling";
    EXPECT_EQ(impressora().Chamadas(QStringLiteral("ReducaoZ")), 1);
    EXPECT_EQ(terminos, 1);
}

// With ImpEncMsgPromo on, the same three items make three coupons, and each pending fuelling is
// deleted before the next coupon closes: 0, then 1, then 2 deletions.
TEST_F(ReducaoZPosto, UmCupomPorAbastecimentoComAMensagemPromocional)
{
    ambiente.params().ParaPosto.ImpEncMsgPromo = true;
    mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim)
        .Expect(kPendentesAntes, mtInformacao, mbSimNao, mrSim)
        .Expect(kSemEncerrantes, mtInformacao);
    ReducaoZ([] { return true; });
    EXPECT_EQ(itensPorCupom, (QList<int>{1, 1, 1}));
    EXPECT_EQ(excluidosAoFechar, (QList<int>{0, 1, 2}));
    EXPECT_EQ(impressora().Chamadas(QStringLiteral("ReducaoZ")), 1);
}

// A Z left from an earlier day comes first; what the pumps recorded is sold on the new day.
TEST_F(ReducaoZPosto, ZPendenteDeOutroDiaVendeDepoisDaZ)
{
    // This moves the sales after the reduction, so the question about coupons to finish before the
    // Z is replaced by a notice that it was issued and that they follow.
    impressora().zPendente = true;
    mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim)
        .Expect(QStringLiteral("Redução Z emitida com sucesso.\rExistem abastecimentos pendentes/remanescentes que "
                               "serão vendidos\re em seguida o sistema será finalizado!"),
                mtInformacao)
        .Expect(kSemEncerrantes, mtInformacao);
    ReducaoZ([] { return true; });
    // The Z was already made when each of the two coupons closed.
    EXPECT_EQ(zAoFechar, (QList<int>{1, 1}));
    EXPECT_EQ(itensPorCupom, (QList<int>{2, 1}));
    EXPECT_EQ(ambiente.banco().Chamadas(QStringLiteral("ExcluiAbastecimento")), 2);
    EXPECT_EQ(terminos, 1);
}

// The same coupons closed by the real closing screen: the operator types the cash and
// presses F12 in each; the pending fuellings go once their coupon was committed.
TEST_F(ReducaoZPosto, PendentesFechadosPelaTelaDeEncerramento)
{
    // No customer code is set and no seller is asked for, so the operator has only the cash to
    // type in the closing screen.
    ambiente.params().SetClienteAv(QString());
    ambiente.params().ParamEcf.SolicitaVendedor = QStringLiteral("N");
    ambiente.params().ParamEcf.SolicitaVendedor2 = QStringLiteral("N");
    ambiente.banco().clientes.insert(QStringLiteral("00000000"), [](TCliente& c) {
        c.SetCodCliente(QStringLiteral("00000000"));
        c.SetNome(QStringLiteral("CONSUMIDOR"));
    });
    mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim)
        .Expect(kPendentesAntes, mtInformacao, mbSimNao, mrSim)
        .Expect(kSemEncerrantes, mtInformacao);
    QList<QString> totais;
    TRegistroDialogo encerramento(Dialogos::Encerramento, [](bool contrato) { TFPdvEnc::Executa(nullptr, contrato); });
    TRegistroDialogo menu(Dialogos::FuncoesEcf, [&](TTeclasFuncao& t) {
        ModalDriver driver;
        const auto paga = [&](TFPdvEnc* tela) {
            // The total is read before the payment, while the coupon is still open.
            totais << QString::number(DmPdvFisc()->RetornaTotalItens(), 'f', 2);
            auto* dinheiro = FindControl<QLineEdit>(tela, QStringLiteral("EdtDinheiro"));
            dinheiro->setFocus();
            // The selection makes the typed amount replace what the field holds instead of being
            // added to it.
            dinheiro->selectAll();
            // One amount serves both coupons, as 100 covers the 70,00 of the first and the 10,00
            // of the second.
            QTest::keyClicks(dinheiro, QStringLiteral("100"));
            QTest::keyClick(KeyTarget(tela), Qt::Key_F12);
            EXPECT_FALSE(tela->isVisible()) << "F12 closed the coupon and the screen";
        };
        driver.Expect<TFFunEcf>([](TFFunEcf* m) {
            FindControl<QPushButton>(m, QStringLiteral("BtReducaoZ"))->click();
            if (m->isVisible())
                m->reject();
        });
        // The same steps are expected twice, once per coupon, both nested in the menu's click.
        driver.Expect<TFPdvEnc>(paga).Expect<TFPdvEnc>(paga);
        TFFunEcf::Executa(nullptr, &t);
        EXPECT_TRUE(driver.Finish());
    });

    teclas.TeclaFuncao(Qt::Key_F12);

    // The first coupon adds the pending 50 and 20; the second is the remaining volume alone.
    EXPECT_EQ(totais, (QList<QString>{QStringLiteral("70.00"), QStringLiteral("10.00")}));
    EXPECT_EQ(impressora().Chamadas(QStringLiteral("FechaCupom")), 2);
    EXPECT_EQ(ambiente.banco().Chamadas(QStringLiteral("FinalizaCupomBanco")), 2);
    EXPECT_EQ(ambiente.banco().Chamadas(QStringLiteral("ExcluiAbastecimento")), 2);
    EXPECT_EQ(impressora().Chamadas(QStringLiteral("ReducaoZ")), 1);
    EXPECT_EQ(terminos, 1);
}

} // namespace
