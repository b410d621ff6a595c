// A whole sale on the Bematech driver: the items go through the sale controller's item step
// (with its fake database), then the closing with a subtotal discount and four payments.
#include "BematechTeste.h"

#include "core/controle/uThreadImp2.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classEncerramento.h"

using teste_bematech::BematechTeste;

namespace {

// The index of the first paper line from `desde` on that contains `trecho`; -1 when none.
qsizetype Linha(const QStringList& papel, const QString& trecho, qsizetype desde)
{
    // The search starts at `desde` itself, so a caller looking for the next match has to pass the
    // index after the last one found.
    for (qsizetype i = desde; i < papel.size(); ++i)
        if (papel[i].contains(trecho))
            return i;
    return -1;
}

} // namespace

TEST_F(BematechTeste, WholeSaleThroughTheItemStepAndTheClosing)
{
    // A copy taken before the sale. The counters and the grand total are checked as differences
    // from it, so their starting values do not matter.
    const simecf::Estado antes = Estado();
    TEncerramento& enc = *driver().Encerramento();
    enc.SetCliente(std::make_unique<TCliente>());
    enc.GetCliente()->SetCGCCPF(QStringLiteral("12345678909"));

    // 0.75 times 12.90 is 9.675, which the printer rounds to 968 cents.
    TProduto& pesado = Item(QStringLiteral("10"), 0.75, 12.90);
    pesado.SetDescricao(QStringLiteral("QUEIJO PRATO"));
    pesado.SetUnidadeSaida(QStringLiteral("KG"));
    TProduto& grade = Item(QStringLiteral("20"), 1, 15.0);
    grade.SetDescricao(QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA MANGA CURTA"));
    grade.SetDescGrade(QStringLiteral("AZUL M"));
    // The last argument is a discount of 2.00 on this item, so it adds 18.00 to the subtotal but
    // 20.00 to the grand total.
    Item(QStringLiteral("30"), 1, 20.0, 2.0);
    // Runs the queued item steps in the test's own thread, one for each of the three items, so the
    // sale is complete before the closing starts.
    TEscalonadorEmLinha escalonador;
    EXPECT_EQ(escalonador.ExecutaPendentes(), 3);
    ASSERT_EQ(ctx.ambiente.controle().GetIndiceItem(), 3);
    EXPECT_EQ(ctx.ambiente.banco().confirmacoes, 3) << "one commit per item step";
    EXPECT_EQ(ctx.ambiente.banco().desfeitas, 0);

    // With the footer's other lines, eight services exceed the eight lines the closing prints, so
    // the last service has to fall off the paper.
    for (int i = 1; i <= 8; ++i) {
        auto s = std::make_unique<TServicoTim>();
        s->SetDescricao(QStringLiteral("SERVICO %1").arg(i));
        enc.GetServicosTim()->Add(std::move(s));
    }
    enc.SetAjuste(-1.0);
    enc.SetVlrDinheiro(20.0);
    enc.SetVlrCheque(10.0);
    // The two cards add up to the 15.00 set as the card total below, and each one gets its own
    // payment line.
    for (double valor : {5.0, 10.0}) {
        auto c = std::make_unique<TCartao>();
        c->SetVlrConvenio(valor);
        enc.GetCartoes()->Add(std::move(c));
    }
    enc.SetVlrCartao(15.0);
    const QStringList rodape = driver().MontaMensagemRodape().mid(0, 8);
    ASSERT_TRUE(driver().FechaCupom());

    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.coo, antes.coo + 1);
    EXPECT_EQ(depois.ccf, antes.ccf + 1);
    EXPECT_FALSE(depois.cupom.has_value()) << "the printer is idle";
    ASSERT_TRUE(depois.ultimoCupom.has_value());
    EXPECT_EQ(depois.ultimoCupom->itens.size(), 3);
    // The subtotal is 42.68, and the adjustment of -1.00 leaves 41.68 to pay. Cash 20.00, cheque
    // 10.00 and cards 15.00 make 45.00, hence the change of 3,32 looked for on the paper.
    EXPECT_EQ(depois.ultimoCupom->Subtotal(), 968 + 1500 + 1800);
    EXPECT_EQ(depois.grandeTotal - antes.grandeTotal, 968 + 1500 + 2000) << "the items' gross amounts";

    const QStringList papel = depois.Papel();
    // Each search starts after the line found before it, so the loop checks the order as well as
    // the presence. "Cartao" is listed twice and needs two separate lines, and the cheque has to
    // come before the cash although the cash was set first.
    qsizetype i = 0;
    for (const QString& trecho :
         {QStringLiteral("CPF/CNPJ consumidor: 12345678909"), QStringLiteral("001 10 QUEIJO PRATO"),
          QStringLiteral("002 20 CAMISETA MALHA PENTEADA GOLA"), QStringLiteral("003 30"),
          QStringLiteral("DESCONTO R$ "), QStringLiteral("Cheque"), QStringLiteral("Dinheiro"),
          QStringLiteral("Cartao"), QStringLiteral("Cartao"), QStringLiteral("TROCO R$ 3,32")}) {
        const qsizetype achada = Linha(papel, trecho, i);
        ASSERT_GE(achada, 0) << trecho.toStdString() << " after line " << i << "\n" << papel.join(u'\n').toStdString();
        i = achada + 1;
    }
    // The footer is searched from where the change line was found, so its lines must follow the
    // payments in their own order. They are trimmed because the paper may space them differently.
    for (const QString& linha : rodape) {
        const qsizetype achada = Linha(papel, linha.trimmed(), i);
        ASSERT_GE(achada, 0) << linha.toStdString();
        i = achada + 1;
    }
    EXPECT_EQ(Linha(papel, QStringLiteral("SERVICO 8"), 0), -1) << "only 8 message lines";
}
