// Faults on every printer row through the program's own item step and F12, on a real till
// database: a lost reply is settled by reading the printer and committed once; a command the
// printer never got is rolled back, and the next F12 sends only what the printer lacks.
#include "ConformidadeBanco.h"

#include "core/controle/uVendeItem.h"

namespace conformidade {
namespace {

INSTANTIATE_TEST_SUITE_P(Impressoras, ConformidadeBanco, ::testing::ValuesIn(Linhas()), NomeLinha);

const QString kItem = QStringLiteral("001 000001 PRODUTO 000001");

TEST_P(ConformidadeBanco, ItemComRespostaPerdidaGravadoUmaVez)
{
    Produto(QStringLiteral("000001"), 10.0);
    const qint64 gt = Estado().grandeTotal;
    Falha(familia().comandoItem, QStringLiteral("respostaPerdida"));
    VendeItemDaFila();
    EXPECT_EQ(Conta(QStringLiteral("VendPdv")), 1);
    EXPECT_EQ(ctx.ambiente.controle().GetIndiceItem(), 1);
    const simecf::Estado e = Estado();
    ASSERT_TRUE(e.cupom.has_value());
    EXPECT_EQ(e.cupom->itens.size(), 1);
    EXPECT_EQ(NoPapel(kItem), 1);
    EXPECT_EQ(e.grandeTotal, gt + 1000);
    EXPECT_EQ(Quantas(familia().comandoItem), 1) << "never sent twice";
}

TEST_P(ConformidadeBanco, ItemSemRespostaDesfeito)
{
    Produto(QStringLiteral("000001"), 10.0);
    const qint64 gt = Estado().grandeTotal;
    Falha(familia().comandoItem, QStringLiteral("semResposta"));
    EsperaSemResposta();
    VendeItemDaFila();
    EXPECT_EQ(Conta(QStringLiteral("VendPdv")), 0);
    EXPECT_EQ(ctx.ambiente.controle().GetIndiceItem(), 0);
    EXPECT_EQ(NoPapel(kItem), 0);
    EXPECT_EQ(Estado().grandeTotal, gt);
    EXPECT_EQ(Quantas(familia().comandoItem), 1);
}

TEST_P(ConformidadeBanco, FechamentoComRespostaPerdidaGravadoUmaVez)
{
    Produto(QStringLiteral("000001"), 10.0);
    VendeItemDaFila();
    ASSERT_EQ(ctx.ambiente.controle().GetIndiceItem(), 1);
    const simecf::Estado antes = Estado();
    Falha(familia().comandoFechamento, QStringLiteral("respostaPerdida"));
    TelaFalsa tela;
    tela.modelo.valores.totalPagar = 1000;
    tela.modelo.valores.dinheiro = 1000;
    EXPECT_TRUE(TFinalizaVenda(tela).Executa());
    EXPECT_EQ(Le(QStringLiteral("Encerra"), {QStringLiteral("Flag")}), (TestDatabase::Lidas{{"S"}}));
    const simecf::Estado depois = Estado();
    EXPECT_FALSE(depois.cupom.has_value());
    EXPECT_EQ(depois.ccf, antes.ccf);
    EXPECT_EQ(depois.Papel().count(QStringLiteral("TOTAL R$ 10,00")), 1) << "one closing on paper";
    EXPECT_EQ(Quantas(familia().comandoFechamento), 1);
    EXPECT_FALSE(ctx.ambiente.controle().GetCupomAberto());
}

TEST_P(ConformidadeBanco, FechamentoSemRespostaDesfeitoESegundoF12EnviaSoOQueFalta)
{
    Produto(QStringLiteral("000001"), 10.0);
    VendeItemDaFila();
    ASSERT_EQ(ctx.ambiente.controle().GetIndiceItem(), 1);
    Falha(familia().comandoFechamento, QStringLiteral("semResposta"));
    TelaFalsa tela;
    tela.modelo.valores.totalPagar = 1000;
    tela.modelo.valores.dinheiro = 1000;
    const qsizetype chamadas = NumeroChamadas();
    EsperaSemResposta();
    EXPECT_FALSE(TFinalizaVenda(tela).Executa());
    EXPECT_EQ(Le(QStringLiteral("Encerra"), {QStringLiteral("Flag")}), (TestDatabase::Lidas{{"N"}}));
    EXPECT_TRUE(ctx.ambiente.controle().GetCupomAberto()) << "the screen stays";
    ASSERT_TRUE(Estado().cupom.has_value());
    const QStringList primeiro = Sequencia(chamadas);

    const qsizetype depois = NumeroChamadas();
    EXPECT_TRUE(TFinalizaVenda(tela).Executa());
    EXPECT_EQ(Le(QStringLiteral("Encerra"), {QStringLiteral("Flag")}), (TestDatabase::Lidas{{"S"}}));
    EXPECT_FALSE(Estado().cupom.has_value());
    const QStringList segundo = Sequencia(depois);
    EXPECT_EQ(segundo.count(familia().comandoFechamento), 1);
    for (const QString& comando : primeiro) {
        if (comando != familia().comandoFechamento && comando.contains(QStringLiteral("Pagamento"))) {
            EXPECT_EQ(segundo.count(comando), 0) << comando.toStdString() << " sent again";
        }
    }
    EXPECT_EQ(Estado().Papel().count(QStringLiteral("TOTAL R$ 10,00")), 1);
}

} // namespace
} // namespace conformidade
