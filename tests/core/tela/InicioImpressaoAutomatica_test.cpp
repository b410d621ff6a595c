#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"

#include "core/config/Contexto.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classOperador.h"
#include "core/tela/InicioPdv.h"

#include <gtest/gtest.h>

namespace {

class TelaComTimer : public ITelaInicio {
public:
    int timers = 0;
    void HabilitaTela(bool) override {}
    void PreparaVenda() override {}
    void IniciaTimerFoto() override {}
    void IniciaTimerDAVRelGerencial() override { ++timers; }
};

} // namespace

TEST(InicioImpressaoAutomatica, TheTimerStartsAtTheEndOfTheStartUpOnlyWithAnInterval)
{
    for (int intervalo : {0, 5000}) {
        SaleEnvironment ambiente;
        ambiente.GuardaIdentidadeImpressora();
        EsqueceTermino();
        ReceptorTermino anterior = DefineReceptorTermino([] {});
        MessageScript mensagens;
        TRegistroDialogo login(Dialogos::SenhaOperador, [] {
            auto op = std::make_unique<TOperador>();
            op->SetCodigo(QStringLiteral("00001"));
            ControlePDV()->SetOperador(std::move(op));
        });
        ambiente.params().ParamEcf.ImpAutRelGerencial = true;
        ambiente.params().ParamEcf.TimerBuscaImpAut = intervalo;
        TelaComTimer tela;
        TInicioPdv inicio;
        inicio.PrimeiraAtivacao(tela);
        EXPECT_EQ(tela.timers, intervalo > 0 ? 1 : 0) << "intervalo " << intervalo;
        DefineReceptorTermino(std::move(anterior));
        EsqueceTermino();
    }
}
