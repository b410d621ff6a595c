// The start-up's TEF check with [TEF] TIPOTEF 2 and the SiTef client: the library must load
// and configure, and a card sale left pending by the last run is undone.
#include "TefDedicadoTeste.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/tela/InicioPdv.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

// TIPOTEF and the client have to be in place before the check, which reads both. The answer tells
// whether the start-up may go on.
bool Verifica(SaleEnvironment& ambiente)
{
    ambiente.params().Tef.TIPOTEF = 2;
    Contexto().InstalaTef(std::make_unique<TTefDedicado>());
    TInicioPdv inicio;
    return inicio.VerificaGerenciadoresTef();
}

} // namespace

TEST(TefDedicadoInicio, SemBibliotecaAPartidaFalha)
{
    SaleEnvironment ambiente;
    // The false leaves the client library out, so loading fails and the start-up ends with the
    // message below.
    TefDedicadoTeste t(&ambiente.pasta, false);
    MessageScript script;
    script.Expect(QStringLiteral("Não foi possível carregar a biblioteca CliSiTef32I.DLL !\rEssa biblioteca "
                                 "pertence ao TEF Dedicado.\rO sistema será finalizado !"),
                  mtAlerta);
    EXPECT_FALSE(Verifica(ambiente));
}

TEST(TefDedicadoInicio, BibliotecaSemAFuncaoDoPinPad)
{
    SaleEnvironment ambiente;
    TefDedicadoTeste t(&ambiente.pasta, true, VORPANE_CLISITEF_PARCIAL);
    MessageScript script;
    // Matched as a pattern because the message holds more than these parts; the file and the
    // absent function must both be named.
    script.ExpectMatching(QStringLiteral("libCliSiTef32I\\.so.*EscreveMensagemPermanentePinPad"), mtAlerta);
    EXPECT_FALSE(Verifica(ambiente));
}

TEST(TefDedicadoInicio, PendenteDaUltimaExecucaoDesfeito)
{
    SaleEnvironment ambiente;
    TefDedicadoTeste t(&ambiente.pasta);
    // The pending coupon must be stored before the check runs, as an earlier run would have left
    // it.
    t.GravaPendente("000077\r\n");
    MessageScript script;
    script.Expect(QStringLiteral("Transação não efetuada. Favor reter o cupom !"), mtInformacao);
    EXPECT_TRUE(Verifica(ambiente));
    // Confirm is 0, so sale 000077 is undone rather than confirmed. The line break stored after
    // the number is not passed on.
    EXPECT_EQ(t.Chamadas("FinalizaTransacaoSiTefInterativo", {"confirma", "cupom", "pendente"}),
              QStringList{"0|000077|true"});
    // The record has to be gone, or the next start would undo the same sale again.
    EXPECT_FALSE(t.Pendente());
}
