// The Sweda coupon: the frames sent for items, adjustments, payments and the closing, a
// whole sale on paper, and the cancellations.
#include "SwedaTeste.h"

#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/registros/classCartao.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classSerial.h"
#include "core/registros/classServicoTim.h"
#include "harness/RelogioImpressoraSimulada.h"
#include "standins/swecf/RespostasSwecf.h"

using teste_sweda::SwedaTeste;

namespace {

// Calls MontaCamposItem alone, so nothing goes to the printer. The list it returns holds the code
// zero-filled to 13 digits at index 0, then quantity, price, total, description and tax at 1 to 5,
// and the extra text at 6.
TEST_F(SwedaTeste, CamposDoItem)
{
    struct Caso {
        const char* nome;
        double quantidade, preco;
        int casas;
        const char* aliquota;
        const char* tipo;
        QStringList esperado; // quantity, price, total, description, tax
    };
    // The mark before the name goes with the price's decimals: "^" for two places, "~" for three.
    // Mark and name together fill 24 characters, so the 7 letters of PRODUTO leave 16 blanks.
    const QString p2 = QStringLiteral("^PRODUTO").leftJustified(24), p3 = QStringLiteral("~PRODUTO").leftJustified(24);
    // Quantity travels in thousandths and the total in cents; only the price follows the item's
    // number of decimals. 1.5 x 2.99 = 4.485 rounds up to 449. With three places 2.999 is sent as
    // 2999, yet its total is still in cents, 300. The tax code gets "T" for a product and "S" for
    // a service, while "F  " passes through with its two blanks, which keep the field three
    // characters wide.
    const Caso casos[] = {
        {"fracionado, 2 casas", 1.5, 2.99, 2, "01", "P", {"0001500", "000000299", "000000000449", p2, "T01"}},
        {"3 casas", 1, 2.999, 3, "01", "P", {"0001000", "000002999", "000000000300", p3, "T01"}},
        {"serviço", 1, 10, 2, "03", "S", {"0001000", "000001000", "000000001000", p2, "S03"}},
        {"substituição", 1, 10, 2, "F  ", "P", {"0001000", "000001000", "000000001000", p2, "F  "}},
    };
    for (const Caso& c : casos) {
        TProduto item;
        item.SetCodProd(QStringLiteral("789"));
        item.SetDescricao(QStringLiteral("PRODUTO"));
        item.SetQuantidade(c.quantidade);
        item.SetPreco(c.preco);
        item.SetNDecimaisValor(c.casas);
        item.SetCodAliquota(QString::fromLatin1(c.aliquota));
        item.SetTipoProd(QString::fromLatin1(c.tipo));
        const QStringList campos = driver().MontaCamposItem(item);
        EXPECT_EQ(campos.at(0), QStringLiteral("0000000000789")) << c.nome;
        EXPECT_EQ(campos.mid(1, 5), c.esperado) << c.nome;
        // With neither grade nor serial set the extra text stays empty, rather than becoming 40
        // blanks.
        EXPECT_TRUE(campos.at(6).isEmpty()) << c.nome;
    }
}

// The extra text holds one thing at a time, padded to 40 characters. The same item is formatted
// twice, first with a grade and then with a serial as well.
TEST_F(SwedaTeste, TextoExtraDoItem)
{
    TProduto item;
    item.SetCodProd(QStringLiteral("1"));
    item.SetDescricao(QStringLiteral("CAMISETA"));
    item.SetQuantidade(1);
    item.SetPreco(1);
    item.SetNDecimaisValor(2);
    item.SetCodAliquota(QStringLiteral("01"));
    item.SetCodGrade(QStringLiteral("0102"));
    item.SetDescGrade(QStringLiteral("AZUL M"));
    EXPECT_EQ(driver().MontaCamposItem(item).at(6), QStringLiteral("AZUL M").leftJustified(40));
    auto serial = std::make_unique<TSerial>();
    serial->SetNumSerie(QStringLiteral("ABC123"));
    // The item takes over the serial, so the local pointer is empty afterwards. The grade is still
    // set at this point, which is what makes the next check one of precedence.
    item.SetSerial(std::move(serial));
    EXPECT_EQ(driver().MontaCamposItem(item).at(6), QStringLiteral("Serial: ABC123").leftJustified(40))
        << "a série vence a grade";
}

// Follows one sale through both sides: the frames the driver sent, and the state and paper the
// printer made of them. In cents, the items give 449 + 1800, the surcharge makes 2499, and 1000 in
// cash plus 1550 on cards pays 2550, so the change is 51.
TEST_F(SwedaTeste, VendaInteiraNoPapel)
{
    // Taken before the first item, because the coupon's number is checked against the printer's
    // previous one.
    const simecf::Estado antes = Estado();
    Item(QStringLiteral("10"), 1.5, 2.99).SetDescricao(QStringLiteral("QUEIJO"));
    // The fourth argument is the item's discount: 20.00 less 2.00 leaves the 1800 used in the sums
    // below.
    Item(QStringLiteral("20"), 1, 20.0, 2.0).SetDescricao(QStringLiteral("VINHO"));
    ASSERT_TRUE(Vende());
    ASSERT_TRUE(Vende());
    // Both items sent a ".01", so the first is picked by position; Ultimo would give the second
    // item's frame.
    EXPECT_EQ(Enviados(QStringLiteral(".01")).at(0),
              Quadro(QStringLiteral(".01") + QStringLiteral("0000000000010") + QStringLiteral("0001500")
                     + QStringLiteral("000000299") + QStringLiteral("000000000449")
                     + QStringLiteral("^QUEIJO").leftJustified(24) + QStringLiteral("T01")));
    // The item discount goes in a command of its own after the item: ten blanks, then the amount
    // in cents over 12 digits.
    EXPECT_EQ(Ultimo(QStringLiteral(".02")), Quadro(QStringLiteral(".02          000000000200")));

    TEncerramento& enc = *driver().Encerramento();
    // The sign of the adjustment chooses the command: a positive one goes as the surcharge ".11",
    // a negative one as the subtotal discount ".03".
    enc.SetAjuste(2.50);
    enc.SetVlrDinheiro(10.0);
    for (double valor : {10.0, 5.50}) {
        auto c = std::make_unique<TCartao>();
        c->SetVlrConvenio(valor);
        enc.GetCartoes()->Add(std::move(c));
    }
    // The card total is set apart from the list of cards and has to agree with it: 10.00 + 5.50.
    enc.SetVlrCartao(15.50);
    ASSERT_TRUE(driver().FechaCupom(true));
    EXPECT_EQ(Ultimo(QStringLiteral(".11510000")),
              Quadro(QStringLiteral(".11510000") + QStringLiteral("00000000250") + QStringLiteral("S")));
    // Cash goes first under code 01, then one frame for each card under 03. The cards are not
    // added up, so a sale on two cards gives the printer two payments, 1000 and 550.
    EXPECT_EQ(Enviados(QStringLiteral(".10")),
              (QStringList{Quadro(QStringLiteral(".1001000000001000")), Quadro(QStringLiteral(".1003000000001000")),
                           Quadro(QStringLiteral(".1003000000000550"))}));
    const QString fechamento = Ultimo(QStringLiteral(".12"));
    EXPECT_TRUE(fechamento.startsWith(QChar(27) + QStringLiteral(".12SN0"))) << "vinculados seguem";
    // At most eight message lines fit: 8 x 41 = 328 characters. The escape character, the command
    // and its two flags take six more, and the closing brace one.
    EXPECT_LE(fechamento.size(), 2 + 4 + 328 + 1);
    // The 7 taken off are the six leading characters and the closing brace. The "0" matched after
    // the flags is already the first line's attribute, so it counts within the 41.
    EXPECT_EQ((fechamento.size() - 7) % 41, 0) << "linhas de um atributo e 40 caracteres";
    // Even after the closing frame the driver reads the printer once more: the last command of the
    // sale is a query, the same one RetornaNumeroSerie sends.
    EXPECT_EQ(Sequencia().last(), QStringLiteral(".273"));

    const simecf::Estado depois = Estado();
    EXPECT_FALSE(depois.cupom.has_value());
    ASSERT_TRUE(depois.ultimoCupom.has_value());
    EXPECT_EQ(depois.coo, antes.coo + 1);
    // The subtotal already has the item discount taken off but leaves out the surcharge, which
    // shows up only in the total.
    EXPECT_EQ(depois.ultimoCupom->Subtotal(), 449 + 1800);
    EXPECT_EQ(depois.ultimoCupom->Total(), 449 + 1800 + 250);
    const QString papel = Papel();
    EXPECT_TRUE(papel.contains(QStringLiteral("desconto item 2 -2,00")));
    EXPECT_TRUE(papel.contains(QStringLiteral("ACRESCIMO R$ 2,50")));
    EXPECT_TRUE(papel.contains(QStringLiteral("TROCO R$ 0,51")));
}

// A printer as it leaves the factory: it has printed nothing and never made a Z.
class SwedaNova : public SwedaTeste {
protected:
    // The base version is not called here, so the serial number is all this override sets, and the
    // counters start from the state's own defaults.
    void PreparaImpressora(simecf::Estado& e) override { e.identidade.serie = teste_sweda::kSerie; }
};

// The first coupon has no earlier document to compare with. The driver must open, sell and close
// from a counter of zero, and the coupon then gets number 1.
TEST_F(SwedaNova, PrimeiroCupomSemAviso)
{
    // Guards the premise: were the printer to start with a number, the checks for number 1 below
    // would mean something else.
    ASSERT_EQ(Estado().coo, 0);
    Item(QStringLiteral("10"), 1, 2.99).SetDescricao(QStringLiteral("QUEIJO"));
    ASSERT_TRUE(Vende());
    driver().Encerramento()->SetVlrDinheiro(5.0);
    ASSERT_TRUE(driver().FechaCupom(false));

    const simecf::Estado e = Estado();
    EXPECT_EQ(e.coo, 1);
    ASSERT_TRUE(e.ultimoCupom.has_value());
    EXPECT_EQ(e.ultimoCupom->coo, 1);
    EXPECT_EQ(e.ultimoCupom->Total(), 299);
    ASSERT_FALSE(e.documentos.isEmpty());
    EXPECT_EQ(e.documentos.last().tipo, QStringLiteral("CF"));
    EXPECT_TRUE(Papel().contains(QStringLiteral("COO:000001"))) << Papel().toStdString();
    // 5.00 in cash for a total of 2.99 leaves 2.01.
    EXPECT_TRUE(Papel().contains(QStringLiteral("TROCO R$ 2,01")));
}

// A refused discount does not undo the item, which is already registered by then. Vende still
// succeeds, and the driver clears the discount on its own item so that the till's figures agree
// with the paper.
TEST_F(SwedaTeste, DescontoRecusadoDeixaOItemSemDesconto)
{
    // The reference is kept so that the driver's change to the item can be read after the sale.
    TProduto& item = Item(QStringLiteral("1"), 1, 10.0, 1.0);
    // Two refusals are needed because a command refused in text is sent a second time; with one,
    // the repeat would be accepted and the discount would stand.
    Recusa(QStringLiteral(".02"), swecf::kComandoInvalido, 2);
    ctx.mensagens.Expect(QStringLiteral("O comando enviado não existe."), mtAlerta);
    EXPECT_TRUE(Vende());
    EXPECT_EQ(item.GetVlrDesc(), 0.0);
    EXPECT_EQ(Estado().cupom->Subtotal(), 1000) << "no papel sem desconto";
}

// Combines a negative adjustment with a footer longer than the closing frame can carry. 10.00 less
// 1.00 leaves the 9.00 paid in cash.
TEST_F(SwedaTeste, DescontoNoSubtotalEMensagemDeDezLinhas)
{
    Item(QStringLiteral("1"), 1, 10.0);
    ASSERT_TRUE(Vende());
    TEncerramento& enc = *driver().Encerramento();
    enc.SetAjuste(-1.0);
    enc.SetVlrDinheiro(9.0);
    // Each service adds text to the footer, so ten of them are enough to go past the limit of
    // eight lines.
    for (int i = 1; i <= 10; ++i) {
        auto s = std::make_unique<TServicoTim>();
        s->SetDescricao(QStringLiteral("SERVICO %1").arg(i));
        enc.GetServicosTim()->Add(std::move(s));
    }
    // Checks the premise first: with a footer of eight lines or fewer, the size check below would
    // say nothing about cutting.
    ASSERT_GE(driver().MontaMensagemRodape().size(), 10);
    ASSERT_TRUE(driver().FechaCupom(false));
    EXPECT_EQ(Ultimo(QStringLiteral(".03")), Quadro(QStringLiteral(".03          000000000100S")));
    const QString fechamento = Ultimo(QStringLiteral(".12"));
    // The first flag follows FechaCupom's argument: "N" here for false, "S" in the sale closed
    // with true, where vouchers are still to come.
    EXPECT_TRUE(fechamento.startsWith(QChar(27) + QStringLiteral(".12NN0")));
    EXPECT_EQ(fechamento.size(), 1 + 5 + 328 + 1) << "só as 8 primeiras linhas";
    EXPECT_FALSE(Papel().contains(QStringLiteral("SERVICO 8")));
}

// An open coupon is first settled, then cancelled: the driver pays the whole subtotal in cash,
// here 2 x 5.00 = 1000 cents, and sends a single ".05".
TEST_F(SwedaTeste, CancelamentoPagaOSubtotalEmDinheiroAntes)
{
    Item(QStringLiteral("1"), 2, 5.0);
    ASSERT_TRUE(Vende());
    ASSERT_TRUE(driver().CancelaCupom());
    EXPECT_EQ(Enviados(QStringLiteral(".10")), QStringList{Quadro(QStringLiteral(".1001000000001000"))});
    EXPECT_EQ(Quantas(QStringLiteral(".05")), 1);
    EXPECT_TRUE(Estado().ultimoCupom->cancelado);
    // One pause of five seconds is asked for during the cancellation; the context keeps the
    // lengths in a list, so a second pause would show up here too.
    EXPECT_EQ(ctx.pausas, QList<int>{5000});
    EXPECT_TRUE(ctx.status.contains(2));
}

// With the coupon already closed there is nothing left to pay, so the driver goes straight to the
// cancellation. The one ".10" counted is the sale's own.
TEST_F(SwedaTeste, CancelamentoDoUltimoCupomSemPagamentoAntes)
{
    Item(QStringLiteral("1"), 1, 7.0);
    ASSERT_TRUE(Vende());
    driver().Encerramento()->SetVlrDinheiro(7.0);
    ASSERT_TRUE(driver().FechaCupom(false));
    ASSERT_TRUE(driver().CancelaCupom());
    EXPECT_EQ(Quantas(QStringLiteral(".10")), 1) << "subtotal 0: só o pagamento da venda";
    EXPECT_TRUE(Estado().ultimoCupom->cancelado);
    EXPECT_EQ(Documentos(QStringLiteral("CANC")), 1);
}

// The driver pauses after the cancellation while both clocks run on, as in a shop: the
// cancellation's record takes the moment on its paper, and the next document its own again.
TEST_F(SwedaTeste, CancelamentoRegistradoComAHoraDoPapel)
{
    // Replaces the driver's sleep by a step of both clocks. If they stood still during the pause,
    // a record stamped too late would carry the same time as the paper and the test could not
    // tell.
    driver().DefineDormidor([this](int ms) {
        ctx.pausas << ms;
        ctx.ambiente.relogio.clock().Define(ctx.ambiente.relogio.clock().Agora().addMSecs(ms));
        Altera([ms](simecf::Estado& e) { e.relogio.fixo = e.relogio.fixo.addMSecs(ms); });
    });
    Item(QStringLiteral("1"), 1, 7.0);
    ASSERT_TRUE(Vende());
    driver().Encerramento()->SetVlrDinheiro(7.0);
    ASSERT_TRUE(driver().FechaCupom(false));
    ASSERT_TRUE(driver().CancelaCupom());
    ASSERT_EQ(ctx.pausas, QList<int>{5000});
    // Joins the record's date and its time, kept as text to the second, into one value that can be
    // compared with the printer's.
    const auto Momento = [](const TDemaisDocumentos& d) {
        return QDateTime(d.DataFinalEmissao, QTime::fromString(d.HoraFinalEmissao, QStringLiteral("HH:mm:ss")));
    };
    // The two sides name the document differently: the till's record is looked up as "NC", while
    // the printer lists the same paper as "CANC".
    const TDemaisDocumentos cancelamento = DocumentoDaImpressora(QStringLiteral("NC"));
    const simecf::Documento noPapel = Estado().documentos.last();
    ASSERT_EQ(noPapel.tipo, QStringLiteral("CANC"));
    EXPECT_EQ(cancelamento.COO, noPapel.coo);
    EXPECT_EQ(Momento(cancelamento), noPapel.emissao);

    // Both clocks move by the same minute, so till and printer still agree while the reading falls
    // at a different moment from the cancellation. A moment kept over from before would fail the
    // last check.
    ctx.ambiente.relogio.clock().AdvanceSeconds(60);
    Altera([](simecf::Estado& e) { e.relogio.fixo = e.relogio.fixo.addSecs(60); });
    ASSERT_TRUE(driver().LeituraX());
    const TDemaisDocumentos leitura = DocumentoDaImpressora(QStringLiteral("RG"));
    ASSERT_EQ(Estado().documentos.last().tipo, QStringLiteral("LX"));
    EXPECT_EQ(leitura.COO, Estado().documentos.last().coo);
    EXPECT_EQ(Momento(leitura), Estado().documentos.last().emissao) << "not the cancellation's moment";
}

// The printer takes a second over each command and the till's clock runs with the printer's,
// as in a shop: each document is filed at the moment on its paper, whatever its lines, copies,
// pauses and the readings after its opening took.
TEST_F(SwedaTeste, DocumentosRegistradosComAHoraDoPapel)
{
    Altera([](simecf::Estado& e) { e.relogio.segundosPorComando = 1; });
    ctx.ambiente.relogio.clock().Segue(RelogioImpressoraSimulada(caminho));
    TColCartoes cartoes;
    cartoes.Add(CartaoComLinhas(20.0, {QStringLiteral("VISA 1234"), QStringLiteral("APROVADA")}));
    // The cases share one printer and run in order, each leaving its document as the last one on
    // the paper. "tipo" is the printer's name for it, and a false answer from "imprime" stops the
    // test under the case's name.
    const struct {
        const char* nome;
        const char* tipo; // the document on the paper
        std::function<bool()> imprime;
    } casos[] = {
        {"management report", "RG",
         [&] {
             return driver().ImprimeRelatorioGerencial({QStringLiteral("VENDAS DO DIA"),
                                                        QStringLiteral("GRUPO 1    10,00"),
                                                        QStringLiteral("GRUPO 2    20,00")});
         }},
        {"X reading", "LX", [&] { return driver().LeituraX(); }},
        {"supply", "CNF",
         [&] {
             // The printer's list counts from 0 and the configured code from 1, so entry 4 is the
             // totalizer "05" set on the next line. The two must name the same place.
             Altera([](simecf::Estado& e) { e.naoFiscais[4] = QStringLiteral("Suprimento"); });
             ctx.params().Totalizadores.SUPRIMENTO = QStringLiteral("05");
             return driver().Suprimento(10.0);
         }},
        {"cancellation", "CANC",
         [&] {
             Item(QStringLiteral("1"), 1, 7.0);
             driver().Encerramento()->SetVlrDinheiro(7.0);
             // The cancellation is tried only if the sale and its closing went through, so the
             // last document on paper is a cancellation of this coupon.
             const bool fechado = Vende() && driver().FechaCupom(false);
             ctx.ambiente.controle().SetCupomAberto(false);
             return fechado && driver().CancelaCupom();
         }},
        {"card voucher, two copies", "CDC",
         [&] {
             // Puts a closed coupon with a 20.00 card payment on the printer, matching the amount
             // of the card prepared above.
             CupomFechado({{QStringLiteral("Cartao"), 2000}});
             driver().cacheCOO.clear(); // closed without the driver
             return driver().ImprimeVinculadoCartoes(cartoes);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(c.imprime());
        // Here the record is looked up as "RG" for each case, whatever the paper's type, so the
        // number is compared as well to make sure both are the same document.
        const TDemaisDocumentos documento = DocumentoDaImpressora(QStringLiteral("RG"));
        const simecf::Documento noPapel = Estado().documentos.last();
        ASSERT_EQ(noPapel.tipo, QLatin1String(c.tipo));
        EXPECT_EQ(documento.COO, noPapel.coo);
        EXPECT_EQ(documento.DataFinalEmissao, noPapel.emissao.date());
        EXPECT_EQ(documento.HoraFinalEmissao.toStdString(),
                  noPapel.emissao.toString(QStringLiteral("HH:mm:ss")).toStdString());
        // Without this the time checks could pass on clocks that had not moved: an opening time
        // and a finishing time would then be equal.
        EXPECT_GT(Relogio().Agora(), noPapel.emissao) << "the clocks ran on while it printed";
    }
}

// Vende opens the coupon itself when none is open, so a single item is enough to turn the answer
// from false to true.
TEST_F(SwedaTeste, CupomAbertoPeloSubtotal)
{
    EXPECT_FALSE(driver().ExisteCupomAberto());
    Item(QStringLiteral("1"), 1, 1.0);
    ASSERT_TRUE(Vende());
    EXPECT_TRUE(driver().ExisteCupomAberto());
}

} // namespace
