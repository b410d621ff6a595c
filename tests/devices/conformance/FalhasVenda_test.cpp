// Faults on every printer row through the program's own item step and F12, on a real till
// database: a lost reply is settled by reading the printer and committed once; a command the
// printer never got is rolled back, and the next F12 sends only what the printer lacks; paper
// that runs out mid-voucher is loaded and the voucher goes on.
#include "ConformidadeBanco.h"

#include "closing/encerramento/Vinculados.h"
#include "core/config/Mensagem.h"
#include "core/controle/uVendeItem.h"
#include "core/registros/classCartao.h"

namespace conformidade {
namespace {

INSTANTIATE_TEST_SUITE_P(Impressoras, ConformidadeBanco, ::testing::ValuesIn(Linhas()), NomeLinha);

// The item's line, whatever zeros the family's printer keeps in front of its code.
const QString kItem = QStringLiteral(" PRODUTO 000001");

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

// The roll ends a few lines into a card's voucher. The operator loads paper and answers the
// till's retry: the voucher comes out whole as the TEF receipt, the stopped voucher is
// closed, nothing is left open and the question is asked once.
TEST_P(ConformidadeBanco, PapelAcabaNoVinculadoECarregadoOComprovanteSegue)
{
    CupomFechado({{QStringLiteral("Cartao"), 3000}});
    // The till stored the coupon's grand total when it closed; the retry checks it.
    ::Funcoes()->GravaGT();
    QStringList comprovante;
    for (int i = 1; i <= 12; ++i)
        comprovante << QStringLiteral("COMPROVANTE LINHA %1").arg(i);
    auto cartao = std::make_unique<TCartao>();
    cartao->SetVlrConvenio(30.0);
    cartao->SetLinhasComprovante(comprovante);
    driver().Encerramento()->GetCartoes()->Add(std::move(cartao));
    const int cdc = Estado().cdc;
    const int grg = Estado().grg;
    Altera([](simecf::Estado& e) { e.linhasAteFimPapel = 8; });

    int perguntas = 0;
    QStringList mensagens;
    PresenterGuard operador([&](const QString& texto, int, int) {
        mensagens << texto;
        if (texto != QStringLiteral("Impressora Não Responde. Tentar Novamente?"))
            return int(mrOk);
        // A second question means the loaded paper did not help: giving up ends the test.
        if (++perguntas > 1)
            return int(mrNao);
        Altera([](simecf::Estado& e) {
            e.papel = QStringLiteral("ok");
            e.linhasAteFimPapel = -1;
        });
        return int(mrSim);
    });
    TelaVinculados tela;
    tela.espera = [](int) {};
    ImprimeDocumentosVinculados(tela);

    const simecf::Estado e = Estado();
    EXPECT_EQ(perguntas, 1) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(e.cdc, cdc + 1) << "the stopped voucher is not opened again";
    EXPECT_EQ(e.grg, grg + 1);
    EXPECT_TRUE(Documento(QStringLiteral("CDC")).filter(comprovante.last()).isEmpty())
        << "the paper ran out mid-voucher";
    // The voucher whole once more after the loading: its last line is on paper once.
    for (const QString& linha : comprovante)
        EXPECT_GE(e.Papel().filter(linha).size(), 1) << linha.toStdString();
    EXPECT_EQ(e.Papel().filter(comprovante.last()).size(), 1);
    EXPECT_TRUE(e.docAberto.isEmpty());
    EXPECT_FALSE(mensagens.contains(QStringLiteral("Transação não efetuada. Favor reter o cupom !")));
}

} // namespace
} // namespace conformidade
