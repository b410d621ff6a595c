// Customer credits of a finalisation kept on the server database: the server's
// attachment joins the sale's transaction, so both sides commit or neither does, and a
// balance another till used meanwhile refuses the close.
#include "CreditosServidorTeste.h"

namespace {

using sql::teste::FinalizaTeste;
using sql::teste::Linhas;

// Each test closes the fixture's sale through v->Finaliza(), then compares the credit rows on the
// server with the coupon's flag in the till's own database: "S" with the use recorded, or "N" with
// the credits as they stood before the close. The failures are prepared before the call, one on
// each side.
class FinalizaCreditosServidor : public sql::teste::CreditosNoServidor {};

const Linhas& kIntacto = sql::teste::kCreditoIntacto;

TEST_F(FinalizaCreditosServidor, ConfirmacaoGravaOsDoisLados)
{
    ASSERT_TRUE(v->Finaliza());
    EXPECT_EQ(CreditosServidor(), (Linhas{{"C", "D1", "50", "30"}, {"M", "D1", "20", "0"}}));
    EXPECT_EQ(FlagLocal(), "S");
    EXPECT_EQ(v->Conta(QStringLiteral("Creditos")), 0) << "nothing of the credit went to the till's database";
}

TEST_F(FinalizaCreditosServidor, FechamentoRecusadoNaoMudaNenhumLado)
{
    // The exception has to exist before the trigger that raises it is created.
    v->banco.con().ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha de teste'"));
    // Movimen is written after the credits, so the failure comes when the server side already
    // holds uncommitted work that must be undone.
    v->banco.con().ExecutaDireto(
        QStringLiteral("CREATE TRIGGER T_FALHA FOR Movimen BEFORE INSERT AS BEGIN EXCEPTION E_TESTE; END"));
    {
        MessageScript script;
        script.ExpectMatching(QStringLiteral("^Ocorreu um erro durante a finalização do cupom no banco!\nO Cupom não "
                                             "poderá ser encerrado corretamente:[\\s\\S]*E_TESTE"),
                              mtAlerta, mbOk);
        EXPECT_FALSE(v->Finaliza()) << "the cash posting after the credits fails";
    }
    EXPECT_EQ(CreditosServidor(), kIntacto);
    EXPECT_EQ(FlagLocal(), "N");
    EXPECT_EQ(v->Conta(QStringLiteral("PedidoC")), 0);
}

TEST_F(FinalizaCreditosServidor, SaldoUsadoPorOutroCaixaRecusaOFechamento)
{
    // Leaves 50 - 45 = 5 of the credit, less than the 20 this sale wants to use.
    servidor->ExecutaDireto(QStringLiteral("update Creditos set ValorAproveitado = 45 where IdCredito = 0"));
    {
        MessageScript script;
        script.ExpectMatching(QStringLiteral("corretamente:Erro ao tentar atualizar o crédito\nSaldo de crédito "
                                             "insuficiente.$"),
                              mtAlerta, mbOk);
        EXPECT_FALSE(v->Finaliza());
    }
    EXPECT_EQ(CreditosServidor(), (Linhas{{"C", "D1", "50", "45"}}));
    EXPECT_EQ(FlagLocal(), "N");
}

} // namespace
