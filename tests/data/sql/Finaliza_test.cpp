// The coupon's finalisation on a real database: the closing row, the sale order and its
// billing row, the day order, loose products, the cash postings and what a failure
// leaves (nothing).
#include "FinalizaTeste.h"

#include "core/registros/classServicoTim.h"

#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::Colunas;
using sql::teste::FinalizaTeste;
using sql::teste::Linhas;

// Plain cash sale, read back from each table the closing writes. The items come to 2 x 10 plus 5
// less the 0.5 discount, which is 24.5, exactly the cash handed over, so there is no change and no
// receivable.
TEST(Finaliza, VendaEmDinheiroGravaEncerraPedidoItensFaturamentoECaixa)
{
    FinalizaTeste v;
    v.Vende(QStringLiteral("000001"), 2, 10);
    v.Vende(QStringLiteral("000002"), 1, 5, 0.5);
    v.enc().SetVlrDinheiro(24.5);
    v.enc().SetObservacao(QStringLiteral("OBS"));
    ASSERT_TRUE(v.Finaliza());
    // Le returns the values as text with a decimal comma, so 24.5 is compared as 24,5 and a column
    // with nothing in it as an empty string. CodPrazo stays empty here, while the order and its
    // billing row carry 000 for the same sale.
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"),
                   Colunas({"Flag", "CodCliente", "CodigoOperador", "Maquina", "CRO", "VlrDinheiro", "VlrTroco",
                            "CodPrazo", "CodVendedor", "Convenio", "Observacao", "Dt_Parc1"})),
              (Linhas{{"S", "00000123", "00001", "001", "3", "24,5", "0", "", "0007", "", "OBS", ""}}));
    // The order number is 01 followed by the coupon number in six digits: coupon 42 gives
    // 01000042. That key ties PedidoC to EnceFat and to the text of the cash posting.
    EXPECT_EQ(
        v.Le(QStringLiteral("PedidoC"),
             Colunas({"CodPedido", "TipoPedido", "CodCliente", "DataPedido", "DataEntrega", "HoraEntrega", "CodPrazo",
                      "Faturado", "TipoDocto", "CodOper", "TotalPedido", "Usuario", "Hora", "Observacao1"})),
        (Linhas{{"01000042", "56", "00000123", "15/03/2024", "15/03/2024", "10:00", "000", "S", "CF", "501", "24,5",
                 "CAIXA1", "10:00", "OBS"}}));
    // PedidoI has no discount column in this list: the discount is folded into the unit price, so
    // 5 less 0.5 is stored as 4,5.
    EXPECT_EQ(v.Le(QStringLiteral("PedidoI"), Colunas({"CodProd", "CodGrade", "NumSerie", "Quantidade", "PrecoUnit",
                                                       "AliqIcm", "AliqIss", "ClaroTeste"})),
              (Linhas{{"000001", "0000", "", "2", "10", "17", "0", "N"},
                      {"000002", "0000", "", "1", "4,5", "17", "0", "N"}}));
    EXPECT_EQ(v.Le(QStringLiteral("EnceFat"), Colunas({"CodPedido", "Dt_Movimento", "VlrDinheiro", "CodPrazo",
                                                       "CodCliente", "Convenio", "CodVendedor"})),
              (Linhas{{"01000042", "15/03/2024", "24,5", "000", "00000123", "", "0007"}}));
    // NumDocOrig is the order type followed by the order number, 56 and 01000042, whereas
    // Historico quotes the order number alone.
    EXPECT_EQ(v.Le(QStringLiteral("Movimen"), Colunas({"ContaCx", "DC", "ValorMov", "Historico", "NumDocOrig"})),
              (Linhas{{"1.01", "C", "24,5", "Ref. ao Cupom 01000042", "5601000042"}}));
    EXPECT_EQ(v.Conta(QStringLiteral("DocuRec")), 0);
}

TEST(Finaliza, DinheiroMaisTicketMenosTrocoNoCaixaEDinheiroMaisTicketNoFaturamento)
{
    // The sale is 115, paid with 100 in cash and 20 in tickets, with 5 given back. Encerra keeps
    // the three amounts apart; the other tables combine them in different ways, so a change to one
    // sum must not be copied to the other.
    FinalizaTeste v;
    v.Vende(QStringLiteral("000001"), 1, 115);
    v.enc().SetVlrDinheiro(100);
    v.enc().SetVlrTicket(20);
    v.enc().SetVlrTroco(5);
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), Colunas({"VlrDinheiro", "VlrTicket", "VlrTroco"})),
              (Linhas{{"100", "20", "5"}}));
    // Billing adds the ticket to the cash, 100 + 20 = 120, and leaves the change in its own column
    // instead of subtracting it.
    EXPECT_EQ(v.Le(QStringLiteral("EnceFat"), Colunas({"VlrDinheiro", "VlrTroco"})), (Linhas{{"120", "5"}}));
    // The cash posting is net of change: 100 + 20 - 5 = 115. The data module's running cash-sale
    // value must agree with it.
    EXPECT_EQ(v.Le(QStringLiteral("Movimen"), Colunas({"ValorMov"})), (Linhas{{"115"}}));
    EXPECT_DOUBLE_EQ(v.dm().ValorVendaVista(), 115);
}

// The order's total is what the sale came to: the cash handed over less the change, in
// the coupon's own order and, added coupon by coupon, in the day order.
TEST(Finaliza, TotalDoPedidoEhAVendaSemOTroco)
{
    // With N the coupon gets an order of its own; with S it is added to the day order. The first
    // coupon must give the same total either way: 100 - 56.63 = 43.37.
    for (const char* agrupar : {"N", "S"}) {
        FinalizaTeste v;
        v.params().ParamEcf.AgruparVendas = QLatin1String(agrupar);
        v.Vende(QStringLiteral("000001"), 1, 43.37);
        v.enc().SetVlrDinheiro(100);
        v.enc().SetVlrTroco(56.63);
        ASSERT_TRUE(v.Finaliza()) << agrupar;
        EXPECT_EQ(v.Le(QStringLiteral("PedidoC"), Colunas({"TotalPedido"})), (Linhas{{"43,37"}})) << agrupar;
        // Only the day order accumulates, so the ungrouped case has nothing more to show.
        if (QLatin1String(agrupar) == u"N")
            continue;
        // A second coupon needs its own number and an emptied item queue; otherwise it would reuse
        // coupon 42 and start with the first coupon's item still queued.
        v.impressora().coo = 43;
        v.env.fila().Limpa();
        v.Vende(QStringLiteral("000002"), 1, 6.5);
        v.enc().SetVlrDinheiro(10);
        v.enc().SetVlrTroco(3.5);
        ASSERT_TRUE(v.Finaliza());
        // There is still a single PedidoC row, now holding both sales net of change: 43.37 + (10 -
        // 3.5) = 49.87.
        EXPECT_EQ(v.Le(QStringLiteral("PedidoC"), Colunas({"TotalPedido"})), (Linhas{{"49,87"}}));
    }
}

TEST(Finaliza, AjusteVaiParaDescontoOuAcrescimoPeloTipo)
{
    // The sign of the adjustment picks the column and the stored value is its magnitude: -3.5
    // becomes a discount of 3,5 and +3.5 a surcharge of 3,5, with 0 in the opposite column.
    struct Caso {
        const char* nome;
        double ajuste;
        Linhas esperado; // discount and surcharge of Encerra, PedidoC and EnceFat
    };
    const Caso casos[] = {{"desconto", -3.5, {{"3,5", "0", "3,5", "0", "3,5", "0"}}},
                          {"acrescimo", 3.5, {{"0", "3,5", "0", "3,5", "0", "3,5"}}}};
    for (const Caso& c : casos) {
        FinalizaTeste v;
        v.Vende(QStringLiteral("000001"), 1, 10);
        v.enc().SetVlrDinheiro(10);
        v.enc().SetAjuste(c.ajuste);
        ASSERT_TRUE(v.Finaliza()) << c.nome;
        // The one row read from Encerra is widened with the pairs from PedidoC and EnceFat, in
        // that order, so a single comparison covers six values and a failure shows which table
        // disagrees.
        Linhas lido = v.Le(QStringLiteral("Encerra"), Colunas({"VlrDesconto", "VlrAcrescimo"}));
        for (const auto& t : {std::make_pair("PedidoC", Colunas({"DescontoVlr", "VlrAcrescimo"})),
                              std::make_pair("EnceFat", Colunas({"VlrDesconto", "VlrAcrescimo"}))}) {
            const Linhas outra = v.Le(QLatin1String(t.first), t.second);
            lido[0].insert(lido[0].end(), outra[0].begin(), outra[0].end());
        }
        EXPECT_EQ(lido, c.esperado) << c.nome;
    }
}

TEST(Finaliza, ItensMesclamPorProdutoComPrecoPonderadoCanceladoFicaForaEAvulsoGuardaDescricao)
{
    // Five lines are sold and one is cancelled, leaving two products. Repeated products become one
    // PedidoI row whose price is the average weighted by quantity, after each line's discount.
    FinalizaTeste v;
    v.Produto(QStringLiteral("P00002"), 3, 10); // the cancellation reverses its stock movement
    v.Vende(QStringLiteral("000001"), 2, 10);
    v.Vende(QStringLiteral("000001"), 1, 14, 1);
    v.Vende(QStringLiteral("P00001"), 1, 4).SetDescricao(QStringLiteral("PARAFUSO AVULSO"));
    v.Vende(QStringLiteral("P00002"), 1, 3);
    v.Vende(QStringLiteral("P00001"), 2, 4).SetDescricao(QStringLiteral("OUTRA DESCRICAO"));
    // The index counts from zero, so 3 is the fourth line sold, P00002. The payment of 45 leaves
    // it out: 20 + 13 + 4 + 8.
    v.CancelaItem(3);
    v.enc().SetVlrDinheiro(45);
    ASSERT_TRUE(v.Finaliza());
    // For 000001 the merged price is (2 x 10 + 1 x 13) / 3 = 11, the 13 being 14 less its discount
    // of 1. P00001 was sold at 4 both times, so its price stays 4 for a quantity of 3.
    EXPECT_EQ(v.Le(QStringLiteral("PedidoI"), Colunas({"CodProd", "Quantidade", "QtdeUnidPadrao", "PrecoUnit"})),
              (Linhas{{"000001", "3", "3", "11"}, {"P00001", "3", "3", "4"}}));
    EXPECT_EQ(v.Le(QStringLiteral("prdncad"), Colunas({"codpedido", "codprod", "linha1"})),
              (Linhas{{"01000042", "P00001", "PARAFUSO AVULSO"}}))
        << "the cancelled loose product writes nothing; a second P00001 keeps the first description";
}

TEST(Finaliza, ItemQueZeraAQuantidadeMesclaMantendoOPreco)
{
    // Quantities 2 and -2 add up to 0, and a weighted average would then divide by zero. The merge
    // has to keep the price already in the row, 10, and not take the 12 of the second line.
    FinalizaTeste v;
    v.Vende(QStringLiteral("000001"), 2, 10);
    v.Vende(QStringLiteral("000001"), -2, 12);
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(v.Le(QStringLiteral("PedidoI"), Colunas({"CodProd", "Quantidade", "PrecoUnit"})),
              (Linhas{{"000001", "0", "10"}}));
}

TEST(Finaliza, ReceberZeroComDinheiroGravaPrazo000NoPedidoEOPrazoDoReceberNoEncerra)
{
    FinalizaTeste v;
    v.Vende(QStringLiteral("000001"), 1, 10);
    v.enc().SetVlrDinheiro(10);
    // The receivable is given a payment term but no amount, so the cash covers the whole sale.
    // SetReceber has to run first, because the term is attached through GetReceber.
    v.enc().SetReceber(std::make_unique<TReceber>());
    auto cond = std::make_unique<TCondPag>();
    cond->SetCodigo(QStringLiteral("030"));
    v.enc().GetReceber()->SetCondPag(std::move(cond));
    ASSERT_TRUE(v.Finaliza());
    // Encerra records the term as the receivable holds it, even though nothing is owed; the order
    // and its billing row treat the sale as cash and store 000.
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), Colunas({"CodPrazo"})), (Linhas{{"030"}}));
    EXPECT_EQ(v.Le(QStringLiteral("PedidoC"), Colunas({"CodPrazo"})), (Linhas{{"000"}}));
    EXPECT_EQ(v.Le(QStringLiteral("EnceFat"), Colunas({"CodPrazo"})), (Linhas{{"000"}}));
}

TEST(Finaliza, ParcelasDigitadasVaoAoEncerraEAoParcPedCSoSemAgrupar)
{
    for (const char* agrupar : {"N", "S"}) {
        FinalizaTeste v;
        v.params().ParamEcf.AgruparVendas = QLatin1String(agrupar);
        v.Vende(QStringLiteral("000001"), 1, 90);
        // The three instalments of 30 add up to the 90 owed. Marking the receivable as typed in
        // keeps these dates and amounts, with no payment term code in Encerra.
        v.Receber(90, {{"15/04/2024", 30}, {"15/05/2024", 30}, {"15/06/2024", 30}}).SetDigitado(true);
        ASSERT_TRUE(v.Finaliza()) << agrupar;
        // Encerra has the instalments in both modes, filled from the first slot; the unused fourth
        // slot stays empty instead of becoming 0.
        EXPECT_EQ(v.Le(QStringLiteral("Encerra"), Colunas({"CodPrazo", "Dt_Parc1", "VlrParc1", "Dt_Parc2", "VlrParc2",
                                                           "Dt_Parc3", "VlrParc3", "Dt_Parc4", "VlrParc4"})),
                  (Linhas{{"", "15/04/2024", "30", "15/05/2024", "30", "15/06/2024", "30", "", ""}}))
            << agrupar;
        const Linhas parcPedC =
            v.Le(QStringLiteral("ParcPedC"),
                 Colunas({"CodPedido", "VlrParc01", "VencParc01", "VlrParc03", "VencParc03", "VlrParc04"}));
        // ParcPedC is keyed by the coupon's own order number, so it is written only when that
        // order exists, that is, with N.
        if (QLatin1String(agrupar) == u"N")
            EXPECT_EQ(parcPedC, (Linhas{{"01000042", "30", "15/04/2024", "30", "15/06/2024", ""}}));
        else
            EXPECT_TRUE(parcPedC.empty()) << "the day order has no instalment row";
    }
}

TEST(Finaliza, CartaoEConvenioGravamOCodigoDoConvenio)
{
    FinalizaTeste v;
    // The sale of 30 is split between 10 on the card and 20 on the agreement, so both carry a code
    // and compete for the single Convenio column.
    v.Vende(QStringLiteral("000001"), 1, 30);
    v.Cartao("0009", 10);
    v.Convenio("0003", 20, 0).SetMatricula(QStringLiteral("MAT7"));
    ASSERT_TRUE(v.Finaliza());
    // The agreement's 0003 is stored, not the card's 0009. The amounts remain separate in EnceFat,
    // 20 and 10.
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), Colunas({"Convenio", "Matricula", "Conveniado"})),
              (Linhas{{"0003", "MAT7", "ASSOCIADO"}}));
    EXPECT_EQ(v.Le(QStringLiteral("EnceFat"), Colunas({"Convenio", "Matricula", "VlrConvenio", "VlrCartao"})),
              (Linhas{{"0003", "MAT7", "20", "10"}}));
}

TEST(Finaliza, PedidoDoDiaSomaOSegundoCupomSemServicosNemParcelas)
{
    // Two coupons go into one day order. The first brings a service as well, which becomes an item
    // row of its own with quantity 1 and price 0.
    FinalizaTeste v;
    v.params().ParamEcf.AgruparVendas = QStringLiteral("S");
    v.Vende(QStringLiteral("000001"), 1, 10);
    v.enc().SetVlrDinheiro(10);
    auto servicos = std::make_unique<TColServicosTim>();
    auto servico = std::make_unique<TServicoTim>();
    servico->SetCodigo(QStringLiteral("ST0001"));
    servicos->Add(std::move(servico));
    v.enc().SetServicosTim(std::move(servicos));
    ASSERT_TRUE(v.Finaliza());

    v.impressora().coo = 43;
    v.env.fila().Limpa();
    v.Vende(QStringLiteral("000001"), 2, 13);
    v.Vende(QStringLiteral("000002"), 1, 4);
    v.enc().SetVlrDinheiro(30);
    v.enc().SetAjuste(-1);
    ASSERT_TRUE(v.Finaliza());
    // The day order is numbered 01 plus the date as ddMMyy, 01150324 for 15/03/2024, and belongs
    // to client 00000001 instead of the coupon's 00000123. Its total is 10 + 30 = 40; the discount
    // is kept beside it, not taken off.
    EXPECT_EQ(v.Le(QStringLiteral("PedidoC"), Colunas({"CodPedido", "CodCliente", "TotalPedido", "DescontoVlr"})),
              (Linhas{{"01150324", "00000001", "40", "1"}}));
    // Merging also works against the row the first coupon stored: (1 x 10 + 2 x 13) / 3 = 12 for
    // 000001. ST0001 remains at quantity 1 after the second closing.
    EXPECT_EQ(v.Le(QStringLiteral("PedidoI"), Colunas({"CodProd", "Quantidade", "PrecoUnit"})),
              (Linhas{{"000001", "3", "12"}, {"000002", "1", "4"}, {"ST0001", "1", "0"}}));
    EXPECT_EQ(v.Le(QStringLiteral("EnceFat"), Colunas({"CodCliente", "VlrDinheiro", "VlrDesconto"})),
              (Linhas{{"00000001", "40", "1"}}));
    // Cash postings are never merged: each coupon keeps its own row and number even when the order
    // is shared.
    EXPECT_EQ(v.Le(QStringLiteral("Movimen"), Colunas({"ValorMov", "Historico"})),
              (Linhas{{"10", "Ref. ao Cupom 01000042"}, {"30", "Ref. ao Cupom 01000043"}}));
}

TEST(Finaliza, EncerramentoRapidoEConsumoProprioNaoGravamDocumentosMasOCaixaSegue)
{
    struct Caso {
        const char* nome;
        const char* encerramentoRapido;
        const char* usaPosto;
    };
    for (const Caso& c : {Caso{"encerramento rapido vazio", "", "N"}, Caso{"consumo proprio", "N", "S"}}) {
        FinalizaTeste v;
        v.params().ParamEcf.EncerramentoRapido = QLatin1String(c.encerramentoRapido);
        v.params().ParamEcf.UsaPosto = QLatin1String(c.usaPosto);
        // This is the client the coupon carries, and it is set in both cases. With UsaPosto at N
        // it has no effect, so each case exercises one condition alone.
        v.params().ParaPosto.ClienteConsumoProprio = QStringLiteral("00000123");
        v.Vende(QStringLiteral("000001"), 1, 60);
        v.enc().SetVlrDinheiro(10);
        // Of the 60 sold, 50 is on credit. That part would normally leave a row in DocuRec; here
        // none may appear, while the 10 paid in cash is still posted.
        v.Receber(50, {{"15/04/2024", 50}});
        ASSERT_TRUE(v.Finaliza()) << c.nome;
        EXPECT_EQ(v.Conta(QStringLiteral("DocuRec")), 0) << c.nome;
        EXPECT_EQ(v.Le(QStringLiteral("Movimen"), Colunas({"ValorMov"})), (Linhas{{"10"}})) << c.nome;
    }
}

TEST(Finaliza, SemAberturaDeCaixaNenhumLancamentoEOperacaoSemIntCxaTambem)
{
    // Case 0 requires a cash opening that was never made; case 1 uses an operation whose IntCxa
    // turns cash postings off. The sale carries both cash and an agreement, so that the two kinds
    // of posting can be told apart.
    for (int caso = 0; caso < 2; ++caso) {
        FinalizaTeste v;
        if (caso == 0)
            v.params().ParaFat.UsaAberturaCaixa = QStringLiteral("S");
        else
            v.enc().GetTipoOperacao()->SetIntCxa(QStringLiteral("1"));
        v.Vende(QStringLiteral("000001"), 1, 10);
        v.enc().SetVlrDinheiro(10);
        v.Convenio("0003", 20, 0);
        ASSERT_TRUE(v.Finaliza());
        EXPECT_EQ(v.Conta(QStringLiteral("Movimen")), caso == 0 ? 1 : 0)
            << "the agreement's posting follows IntCxa only; the closing's follow UsaAberturaCaixa too";
    }
}

} // namespace
