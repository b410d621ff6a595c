// Start-up recovery: the coupons this printer left unfinished are cancelled together, by
// their own keys, or none of them is.
#include "core/config/Mensagem.h"

#include "VendaTeste.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::VendaTeste;

// Coupons 42 and 43 of this printer left unfinished, 44 of another printer, 45 finalised;
// each sold one unit of P1 (stock 100).
class RecuperaCupons : public ::testing::Test {
protected:
    // Four sales of one unit take P1 from 100 to 96, the figure both tests start from. Coupon 45
    // is then closed straight in SQL, and the printer is set to ECF 001 on coupon 46, a number
    // none of the four uses.
    void SetUp() override
    {
        v.Produto(QStringLiteral("P1"), 10, 100);
        Vende(42, QStringLiteral("001"));
        Vende(43, QStringLiteral("001"));
        Vende(44, QStringLiteral("002"));
        Vende(45, QStringLiteral("001"));
        v.banco.con().ExecutaDireto(QStringLiteral("update Encerra set Flag = 'S' where Cupom = '000045'"));
        v.impressora().ecf = QStringLiteral("001");
        v.impressora().coo = 46;
    }
    void Vende(int coo, const QString& ecf)
    {
        // The printer has to show the coupon and the ECF before the item is sold, as nothing else
        // here tells the sale which coupon it belongs to.
        v.impressora().coo = coo;
        v.impressora().ecf = ecf;
        v.Item(QStringLiteral("P1"), 1, 10);
        // Each call adds one item to the same fixture, so the index goes from 0 to 3 in step with
        // Item.
        v.VendeItem(indice_++);
    }
    TestDatabase::Lidas Cancelados()
    {
        return v.Le(QStringLiteral("Encerra"), {QStringLiteral("Cupom"), QStringLiteral("Cancelado")});
    }
    void EsperaAvisos(MessageScript& m)
    {
        for (const char* cupom : {"000042", "000043"})
            m.Expect(QStringLiteral("O Cupom %1 não foi finalizado corretamente e será cancelado!")
                         .arg(QLatin1String(cupom)),
                     mtAlerta);
    }

    VendaTeste v;
    int indice_ = 0;
};

TEST_F(RecuperaCupons, CancelaOsDestaImpressoraPelasSuasChaves)
{
    ASSERT_EQ(v.Estoque(QStringLiteral("P1")), 96);
    MessageScript mensagens;
    EsperaAvisos(mensagens);
    v.dm().RecuperaCuponsAbertos();
    EXPECT_EQ(Cancelados(), (TestDatabase::Lidas{{"000042", "S"}, {"000043", "S"}, {"000044", "N"}, {"000045", "N"}}));
    // The units of 42 and 43 come back and no others: 96 + 2 = 98.
    EXPECT_EQ(v.Estoque(QStringLiteral("P1")), 98);
    EXPECT_FALSE(v.env.controle().GetCupomAberto());
    EXPECT_EQ(v.params().LocalConfig.PDV, QStringLiteral("01"));
    QString coo;
    // Coupons 42 and 43 were cancelled, yet the printer must still show 46 afterwards.
    v.impressora().RetornaCOO(coo);
    EXPECT_EQ(coo, QStringLiteral("000046"));
    EXPECT_FALSE(v.dm().TransacaoAtiva());
}

TEST_F(RecuperaCupons, OSegundoFalhandoNenhumECancelado)
{
    v.banco.con().ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
    // Only the update of 000043 is refused. Nothing here stops 000042, so its N below shows that
    // the two stand or fall together.
    v.banco.con().ExecutaDireto(QStringLiteral("CREATE TRIGGER RECUSA FOR Encerra BEFORE UPDATE AS BEGIN IF "
                                               "(NEW.Cupom = '000043') THEN EXCEPTION E_RECUSA; END"));
    MessageScript mensagens;
    EsperaAvisos(mensagens);
    mensagens.ExpectMatching(
        QStringLiteral("(?s)^Erro ao cancelar os cupons no banco de dados\\nMotivo: Ocorreu um erro "
                       "ao tentar cancelar o Encerra:\\n.*recusado pelo teste"),
        mtErro);
    v.dm().RecuperaCuponsAbertos();
    EXPECT_EQ(Cancelados(), (TestDatabase::Lidas{{"000042", "N"}, {"000043", "N"}, {"000044", "N"}, {"000045", "N"}}));
    // No unit returned either: 97 would mean that coupon 42 had given its stock back on its own.
    EXPECT_EQ(v.Estoque(QStringLiteral("P1")), 96);
    EXPECT_FALSE(v.env.controle().GetCupomAberto());
    EXPECT_FALSE(v.dm().TransacaoAtiva());
}

} // namespace
