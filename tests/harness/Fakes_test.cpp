/*
 * Checks the test doubles themselves, so that a failing sale test can be blamed on the sale code
 * and not on the fakes. The database tests call the fake directly and compare its journal, its
 * committed writes and its out-of-transaction writes after each step. The printer test drives a
 * scripted printer through a SaleEnvironment and reads back the paper, the counters and the grand
 * total. Expectations build on one another within a test, so the order of the calls is part of
 * what is checked.
 */
#include "FakeDatabase.h"
#include "MessageScript.h"
#include "SaleEnvironment.h"
#include "ScriptedPrinter.h"
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"

#include <gtest/gtest.h>

TEST(FakeDatabase, EscritasSoValemDepoisDaConfirmacao)
{
    FakeDatabase banco;
    banco.IniciaTransacao(1);
    banco.GravaItemVenda();
    // The nested start is counted but opens no second level: the single commit below is enough to
    // move the pending item to confirmados.
    banco.IniciaTransacao(1);
    EXPECT_EQ(banco.iniciosAninhados, 1) << "o inicio aninhado fica registrado";
    EXPECT_TRUE(banco.confirmados.isEmpty());
    banco.ConfirmaTransacao(1);
    EXPECT_EQ(banco.confirmados, QStringList{QStringLiteral("item")});

    // From here the commit raises. The stock write must vanish, leaving only the earlier "item",
    // and the failure must also end the transaction, which counts as one rollback.
    banco.falhaNaConfirmacao = true;
    banco.IniciaTransacao(1);
    banco.BaixaEstoqueItem(0);
    EXPECT_THROW(banco.ConfirmaTransacao(1), ErroBancoDados);
    EXPECT_EQ(banco.confirmados, QStringList{QStringLiteral("item")}) << "a falha na confirmacao nao grava nada";
    EXPECT_FALSE(banco.transacaoAtiva);
    EXPECT_EQ(banco.desfeitas, 1);
    EXPECT_EQ(banco.diario.first(), QStringLiteral("IniciaTransacao(1)"));
    EXPECT_TRUE(banco.diario.contains(QStringLiteral("BaixaEstoqueItem(0)")));
    EXPECT_TRUE(banco.foraDeTransacao.isEmpty());
    // No transaction is active after the failed commit, so this write lands in foraDeTransacao.
    banco.CancelaCupomBanco();
    EXPECT_EQ(banco.foraDeTransacao, QStringList{QStringLiteral("cancelamento")});
}

TEST(FakeDatabase, FalhasSobEncomenda)
{
    FakeDatabase banco;
    banco.produtos[QStringLiteral("10")] = [](TProduto& p) { p.SetDescricao(QStringLiteral("CANETA")); };
    // The failure is tied to the second call alone: the first and the third succeed.
    banco.FalhaEm(QStringLiteral("GravaItemVenda"), 2);
    EXPECT_TRUE(banco.GravaItemVenda());
    EXPECT_THROW(banco.GravaItemVenda(), ErroBancoDados);
    EXPECT_TRUE(banco.GravaItemVenda());
    ASSERT_NE(banco.BuscaProduto(QStringLiteral("10")), nullptr);
    EXPECT_EQ(banco.BuscaProduto(QStringLiteral("10"))->GetDescricao(), QStringLiteral("CANETA"));
    EXPECT_EQ(banco.BuscaProduto(QStringLiteral("11")), nullptr);
    banco.buscasNulas << QStringLiteral("BuscaProduto");
    EXPECT_EQ(banco.BuscaProduto(QStringLiteral("10")), nullptr);
    // Four lookups were made: two hits, the unknown code 11 and the one forced to null. Lookups
    // that answer null are counted too.
    EXPECT_EQ(banco.Chamadas(QStringLiteral("BuscaProduto")), 4);
}

TEST(ScriptedPrinter, PapelEContadoresComoUmaImpressora)
{
    SaleEnvironment ambiente(SaleEnvironment::DefaultIni(), std::make_unique<ScriptedPrinter>());
    MessageScript mensagens;
    auto& impressora = static_cast<ScriptedPrinter&>(ambiente.impressora());
    impressora.coo = 99;
    ambiente.GuardaIdentidadeImpressora();
    impressora.IniciaVenda();
    impressora.Recusa(QStringLiteral("VendeItem"), 2);
    ASSERT_TRUE(impressora.AbreCupom(QString()));
    // The test calls the printer directly, so it has to move the controller's open-coupon flag
    // itself, here and before the report.
    ambiente.controle().SetCupomAberto(true);
    for (int i = 0; i < 3; ++i) {
        ambiente.Enfileira(QString::number(i + 1), 2, 1.5);
        ambiente.controle().SetIndiceItem(i);
        EXPECT_EQ(impressora.VendeItem(), i != 1);
        Funcoes()->GravaGT();
    }
    ASSERT_TRUE(impressora.CancelaItem(2));
    ASSERT_TRUE(impressora.FechaCupom());
    EXPECT_EQ(impressora.papel.first(), QStringLiteral("ABRE CUPOM 000100"));
    EXPECT_TRUE(impressora.papel.contains(QStringLiteral("ITEM 001 1 PRODUTO 1")));
    EXPECT_FALSE(impressora.papel.contains(QStringLiteral("ITEM 002 2 PRODUTO 2"))) << "o item recusado nao sai";
    EXPECT_TRUE(impressora.papel.contains(QStringLiteral("ITEM 002 3 PRODUTO 3")));
    EXPECT_EQ(impressora.papel.last(), QStringLiteral("FECHA CUPOM 000100"));
    // Each item is 2 x 1.50 = 300 cents. Two were accepted, giving 600, and cancelling item 2
    // afterwards does not lower the grand total.
    EXPECT_EQ(impressora.grandeTotalCentavos, 600) << "o GT soma o que foi vendido, o recusado nao";
    EXPECT_EQ(impressora.ccf, 1);

    ambiente.controle().SetCupomAberto(false);
    ASSERT_TRUE(impressora.ImprimeRelatorioGerencial({QStringLiteral("LINHA")}));
    EXPECT_EQ(impressora.coo, 101);
    EXPECT_EQ(impressora.grg, 1);
    EXPECT_EQ(impressora.gnf, 1);
    impressora.Lanca(QStringLiteral("LeituraX"));
    EXPECT_THROW(impressora.LeituraX(), std::runtime_error);
    impressora.ocupadoPorConsultas = 2;
    EXPECT_TRUE(impressora.VerificaImprimindo());
    EXPECT_TRUE(impressora.VerificaImprimindo());
    EXPECT_FALSE(impressora.VerificaImprimindo());
    impressora.gavetaAberta = true;
    EXPECT_TRUE(impressora.VerificaGaveta());
}
