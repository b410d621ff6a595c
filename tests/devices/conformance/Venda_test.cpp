// A whole coupon on every printer row: a weighed item, a long description with a grade, an
// item discount, a subtotal discount or surcharge, and cash, cheque, an agreement and two
// cards with change.
#include "Conformidade.h"

#include "core/registros/ValorMonetario.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classServicoTim.h"

namespace conformidade {
namespace {

// Runs one sale twice on the same printer, first with 1,00 off the subtotal, then with 1,00 added.
// Each round queues its items, sells them, fills the closing record and closes the coupon, then
// compares the printer's state with the copy taken before the sale. Counters and day totals carry
// over from the first round, so they are checked as differences.
TEST_P(Conformidade, CupomComPagamentosNaOrdemDaFamilia)
{
    struct Variante {
        const char* nome;
        double ajuste;
        // Both rounds hand over 50,00: 41,68 + 8,32 with the discount and 43,68 + 6,32 with the
        // surcharge. A changed item price changes both figures.
        qint64 troco; // cents
    };
    for (const Variante& v : {Variante{"subtotal discount", -1.0, 832}, Variante{"subtotal surcharge", 1.0, 632}}) {
        SCOPED_TRACE(v.nome);
        driver().IniciaVenda();
        ctx.ambiente.controle().SetCupomAberto(false);
        const simecf::Estado antes = Estado();
        TEncerramento& enc = *driver().Encerramento();

        // 0,75 x 12,90 is 9,675, which has to reach the coupon as 9,68: the 968 in the sums below.
        TProduto& pesado = Item(QStringLiteral("10"), 0.75, 12.90);
        pesado.SetDescricao(QStringLiteral("QUEIJO PRATO"));
        pesado.SetUnidadeSaida(QStringLiteral("KG"));
        TProduto& grade = Item(QStringLiteral("20"), 1, 15.0);
        grade.SetDescricao(QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA MANGA CURTA"));
        grade.SetDescGrade(QStringLiteral("AZUL M"));
        // The 2,00 off this item makes it 18,00 in the coupon's total but leaves it 20,00 in the
        // grand total.
        Item(QStringLiteral("30"), 1, 20.0, 2.0);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(Vende()) << "item " << i + 1;

        // Twelve services make the footer longer than the family's message area, so the cut can be
        // checked.
        for (int i = 1; i <= 12; ++i) {
            auto s = std::make_unique<TServicoTim>();
            s->SetDescricao(QStringLiteral("SERVICO %1").arg(i));
            enc.GetServicosTim()->Add(std::move(s));
        }
        PagaComTodasAsFormas(enc, v.ajuste);
        const QStringList rodape = driver().MontaMensagemRodape();
        // Strictly greater, because the last footer check reads the line at index linhasMensagem,
        // the first one left out.
        ASSERT_GT(rodape.size(), familia().linhasMensagem);
        ASSERT_TRUE(driver().FechaCupom());

        const simecf::Estado depois = Estado();
        EXPECT_EQ(depois.coo, antes.coo + 1);
        EXPECT_EQ(depois.ccf, antes.ccf + 1);
        EXPECT_FALSE(depois.cupom.has_value()) << "the printer is idle";
        EXPECT_TRUE(depois.docAberto.isEmpty());
        ASSERT_TRUE(depois.ultimoCupom.has_value());
        // The items come to 4268, so the coupon is 4168 with the discount and 4368 with the
        // surcharge.
        const qint64 total = 968 + 1500 + 1800 + qint64(v.ajuste * 100);
        EXPECT_EQ(depois.ultimoCupom->Total(), total);
        // Discounts do not lower the grand total: it grows by 4468 in the first round and by 4568
        // in the second.
        EXPECT_EQ(depois.grandeTotal - antes.grandeTotal,
                  968 + 1500 + 2000 + std::max<qint64>(qint64(v.ajuste * 100), 0))
            << "the items' gross amounts and the coupon's surcharge";

        EXPECT_EQ(FormasNoPapel().join(u','), familia().ordemPagamentos.join(u','));
        // Summed over all the printer's forms, so a payment booked under a wrong form still counts
        // here; the cheque and the agreement are then checked by name.
        qint64 formas = 0;
        for (qsizetype f = 0; f < depois.formas.size(); ++f)
            formas += depois.dia.formas.value(f) - antes.dia.formas.value(f);
        EXPECT_EQ(formas, total) << "the forms' day totals take the coupon less its change";
        const simecf::ImpressoraSimulada ecf(const_cast<simecf::Estado&>(depois));
        EXPECT_EQ(depois.dia.formas.value(ecf.IndiceForma(QStringLiteral("Cheque")))
                      - antes.dia.formas.value(ecf.IndiceForma(QStringLiteral("Cheque"))),
                  1000);
        EXPECT_EQ(depois.dia.formas.value(ecf.IndiceForma(QStringLiteral("Convenio")))
                      - antes.dia.formas.value(ecf.IndiceForma(QStringLiteral("Convenio"))),
                  500);

        const QStringList papel = Documento(QStringLiteral("CF"));
        EXPECT_TRUE(papel.contains(QStringLiteral("TROCO R$ ") + simecf::FormataValor(v.troco)))
            << papel.join(u'\n').toStdString();
        EXPECT_EQ(papel.filter(QStringLiteral("001 10 QUEIJO PRATO")).size(), 1);
        EXPECT_EQ(papel.filter(QStringLiteral("002 20 CAMISETA MALHA PENTEADA")).size(), 1);
        // The paper check above matches just the start of the description, as the text that fits
        // depends on the family.
        EXPECT_EQ(depois.ultimoCupom->itens.at(1).descricao.toStdString(), familia().descricaoLonga.toStdString());
        EXPECT_EQ(papel.filter(QStringLiteral("desconto item 3 -2,00")).size(), 1);
        for (int i = 0; i < familia().linhasMensagem; ++i)
            EXPECT_EQ(papel.filter(rodape.at(i).trimmed()).size(), 1) << rodape.at(i).toStdString();
        EXPECT_TRUE(papel.filter(rodape.at(familia().linhasMensagem).trimmed()).isEmpty())
            << "only " << familia().linhasMensagem << " message lines";

        // A family whose printer does not give this counter answers 0, and some answer the COO of
        // the next document instead of the last.
        EXPECT_EQ(driver().RetornaCCF(), familia().ccfDaImpressora ? depois.ccf : 0);
        EXPECT_EQ(driver().RetornaNumeroCOO(), depois.coo + (familia().cooContaProximoDocumento ? 1 : 0));
    }
}

// The largest payment the driver says its printer's payment field holds (the closing refuses
// a larger one before the printer is asked) is taken whole, its change printed to the cent.
TEST_P(Conformidade, MaiorPagamentoQueOCampoDaImpressoraAceita)
{
    driver().IniciaVenda();
    ctx.ambiente.controle().SetCupomAberto(false);
    Item(QStringLiteral("1"), 1, 24.90);
    ASSERT_TRUE(Vende());
    const qint64 maior = driver().MaiorPagamento;
    TEncerramento& enc = *driver().Encerramento();
    enc.SetVlrDinheiro(DeCentavos(maior));
    // The coupon is 24,90, so the change is the payment less 2490 cents.
    enc.SetVlrTroco(DeCentavos(maior - 2490));
    ASSERT_TRUE(driver().FechaCupom()) << maior;

    const simecf::Estado depois = Estado();
    ASSERT_TRUE(depois.ultimoCupom.has_value());
    // Pago is the amount handed over, before the change is taken off.
    EXPECT_EQ(depois.ultimoCupom->Pago(), maior);
    const QStringList papel = Documento(QStringLiteral("CF"));
    EXPECT_TRUE(papel.contains(QStringLiteral("TROCO R$ ") + simecf::FormataValor(maior - 2490)))
        << papel.join(u'\n').toStdString();
}

} // namespace
} // namespace conformidade
