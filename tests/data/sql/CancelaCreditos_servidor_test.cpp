// A finalised coupon that used a customer credit kept on the server database, cancelled:
// the credit is given back in the same two-attachment transaction as the till's rows, so
// the caller's commit or rollback covers both databases.
#include "CreditosServidorTeste.h"

namespace {

using sql::teste::ComparaSemMarcas;
using sql::teste::Linhas;

// Finalises a coupon that draws on a server credit, then cancels it from that common starting
// point. The set-up keeps two references: the snapshot taken after the closing and the credit rows
// expected at that moment. The committed cancellation must bring both databases back to their
// pre-sale state, while the refused one, once rolled back, must leave both exactly as the closing
// left them.
class CancelaCreditosServidor : public sql::teste::CreditosNoServidor {
protected:
    void SetUp() override
    {
        CreditosNoServidor::SetUp();
        // A skip or fatal failure in the base set-up returns from that function alone, so without
        // this check the sale would go on over a half-built fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(v->Finaliza());
        finalizado = v->Fotografia();
        ASSERT_EQ(CreditosServidor(), kUsado);
    }
    std::map<QString, Linhas> finalizado;
    const Linhas kUsado{{"C", "D1", "50", "30"}, {"M", "D1", "20", "0"}};
};

TEST_F(CancelaCreditosServidor, CreditoDevolvidoNoServidorEOCaixaComoAntesDaVenda)
{
    v->dm().IniciaTransacao(1);
    v->dm().CancelaCupomBanco();
    v->dm().ConfirmaTransacao(1);
    EXPECT_EQ(CreditosServidor(), sql::teste::kCreditoIntacto);
    EXPECT_EQ(v->Le(QStringLiteral("Encerra"), {QStringLiteral("Cancelado")}), (Linhas{{"S"}}));
    ComparaSemMarcas(antes, v->Fotografia());
}

TEST_F(CancelaCreditosServidor, ExclusaoRecusadaNoServidorDesfazOsDoisBancos)
{
    servidor->ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo servidor'"));
    servidor->ExecutaDireto(
        QStringLiteral("CREATE TRIGGER RECUSA FOR Creditos BEFORE DELETE AS BEGIN EXCEPTION E_RECUSA; END"));
    v->dm().IniciaTransacao(1);
    try {
        v->dm().CancelaCupomBanco();
        ADD_FAILURE() << "the refused delete went unnoticed";
    } catch (const ErroBancoDados& e) {
        EXPECT_TRUE(e.Texto().startsWith(QStringLiteral("Ocorreu um erro ao tentar cancelar o crédito aproveitado:\n"
                                                        "Erro ao tentar deletar crédito aproveitado\n")))
            << e.Texto().toStdString();
        EXPECT_TRUE(e.Texto().contains(QStringLiteral("recusado pelo servidor"))) << e.Texto().toStdString();
    }
    v->dm().DesfazTransacao(1);
    EXPECT_EQ(CreditosServidor(), kUsado) << "the give-back before the refused delete is undone too";
    // Plain equality, not ComparaSemMarcas: after a rollback not even the cancellation's marks may
    // remain.
    EXPECT_TRUE(v->Fotografia() == finalizado);
}

} // namespace
