// What a finalisation leaves on the documents it took: the DAV texts of a DAV file, the
// marks of the imported quote and order, an imported order's documents replaced by the
// coupon's under the stock priority, and the Farmácia Popular rows.
#include "FinalizaTeste.h"

#include "core/registros/classDAV.h"
#include "core/registros/classDAVImportado.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::Colunas;
using sql::teste::FinalizaTeste;
using sql::teste::Linhas;

// Hands the quote to the closing record and inserts the OrcCabe row that the finalisation will
// mark; without that row the closing fails. It starts as a DAV file quote, and callers change the
// type or that flag through the returned reference before they finalise.
TOrcamento& OrcamentoDoArquivo(FinalizaTeste& v, const char* codigo)
{
    auto orc = std::make_unique<TOrcamento>(QDate(2024, 3, 15));
    orc->SetCodEmpresa(QStringLiteral("01"));
    orc->SetCodigo(QLatin1String(codigo));
    // Differs on purpose-built data from the constructor's 15/03/2024, so the 10/03/2024 expected
    // in davtxt can only come from this field.
    orc->SetData(QStringLiteral("10/03/2024"));
    orc->SetArquivoDav(true);
    v.enc().SetOrcamento(std::move(orc));
    v.banco.Insere(QStringLiteral("OrcCabe"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                {QStringLiteral("CodOrc"), QLatin1String(codigo)}}});
    // Fetched again from the closing record because orc is empty after the move. The reference is
    // good for as long as that record keeps the quote.
    return *v.enc().GetOrcamento();
}

const QStringList kDavTxt = Colunas({"coddav", "datadav", "titulodav", "totaldav", "COO"});

// Related DAVs take the place of the quote's own text: two rows are written and none for 00000077,
// though the date still comes from that quote. Their ten-digit numbers are stored without the
// first two digits, so "0100001234" becomes "00001234".
TEST(FinalizaDavTexto, DavsRelacionadosGravamFormulaManipuladaENadaParaOOrcamento)
{
    FinalizaTeste v;
    v.Vende(QStringLiteral("000001"), 1, 30);
    v.enc().SetVlrDinheiro(30);
    OrcamentoDoArquivo(v, "00000077");
    auto relacao = std::make_unique<TRelacaoDAVsImportados>();
    // The values 10 and 20 add up to the sale of 30, and each reaches its own row as totaldav.
    for (const auto& [numero, valor] : {std::make_pair("0100001234", 10.0), std::make_pair("0100001235", 20.0)}) {
        auto dav = std::make_unique<TDAVImportado>();
        dav->SetNumeroDav(QLatin1String(numero));
        dav->SetValor(valor);
        relacao->Add(std::move(dav));
    }
    v.enc().SetDAVsImportados(std::move(relacao));
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(v.Le(QStringLiteral("davtxt"), kDavTxt),
              (Linhas{{"00001234", "10/03/2024", "Formula Manipulada", "10", "42"},
                      {"00001235", "10/03/2024", "Formula Manipulada", "20", "42"}}));
}

// The second closing of 00000077 must find the row of the first and overwrite it: one row remains,
// with total 2 x 25 = 50 and counter 43 instead of 30 and 42. The marks on OrcCabe move on to the
// second coupon in the same way.
TEST(FinalizaDavTexto, SegundaFinalizacaoDoMesmoDavAtualizaALinhaEOrcamentoComumNaoGrava)
{
    FinalizaTeste v;
    v.Vende(QStringLiteral("000001"), 1, 30);
    OrcamentoDoArquivo(v, "00000077").SetTipo(QStringLiteral("PEDIDO DAV"));
    ASSERT_TRUE(v.Finaliza());
    // A new counter value gives the second sale its own coupon number, and emptying the queue
    // drops the first sale's item, which would otherwise be closed again with the new one.
    v.impressora().coo = 43;
    v.env.fila().Limpa();
    v.Vende(QStringLiteral("000001"), 2, 25);
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(v.Le(QStringLiteral("davtxt"), kDavTxt), (Linhas{{"00000077", "10/03/2024", "PEDIDO DAV", "50", "43"}}));
    EXPECT_EQ(v.Le(QStringLiteral("OrcCabe"), Colunas({"TipoPedidoExp", "CodPedidoExp", "NumCupom", "Maquina"})),
              (Linhas{{"CF", "000043", "000043", "001"}}));

    // A second fixture repeats the sale with the DAV file flag off. The quote is still imported
    // and marked, but no text row is written.
    FinalizaTeste comum;
    comum.Vende(QStringLiteral("000001"), 1, 30);
    OrcamentoDoArquivo(comum, "00000078").SetArquivoDav(false);
    ASSERT_TRUE(comum.Finaliza());
    EXPECT_EQ(comum.Conta(QStringLiteral("davtxt")), 0);
}

// With ImpOrcFechado at "N" the feed code goes to the quote and the coupon's PedidoC row names its
// source quote and company. With "S" all three fields stay empty, and the closing still succeeds.
TEST(FinalizaMarcas, CodigoFeedDoOrcamentoSoSemImpOrcFechado)
{
    for (const char* fechado : {"N", "S"}) {
        FinalizaTeste v;
        v.params().ParaCad.CodigoFeed1 = QStringLiteral("FEED1");
        v.params().ParamEcf.ImpOrcFechado = QLatin1String(fechado);
        v.Vende(QStringLiteral("000001"), 1, 30);
        OrcamentoDoArquivo(v, "00000077").SetArquivoDav(false);
        ASSERT_TRUE(v.Finaliza());
        EXPECT_EQ(v.Le(QStringLiteral("OrcCabe"), Colunas({"CodigoFeed"})),
                  (Linhas{{QLatin1String(fechado) == u"N" ? "FEED1" : ""}}));
        EXPECT_EQ(
            v.Le(QStringLiteral("PedidoC"), Colunas({"CodOrc", "CodEmpresaOrc"})),
            (Linhas{{QLatin1String(fechado) == u"N" ? "00000077" : "", QLatin1String(fechado) == u"N" ? "01" : ""}}))
            << fechado;
    }
}

// The order's documents are removed and the coupon's take over, while the order row itself stays
// and is marked. The sale of 3 x 10 is paid in cash, so the coupon adds no receivable, cheque or
// agreement rows that could hide a leftover of the order.
TEST(FinalizaPedidoImportado, PrioridadeDoEstoqueTrocaOsDocumentosDoPedidoPelosDoCupom)
{
    FinalizaTeste v;
    v.params().ParamEcf.PrioridadeEstoqueECF = QStringLiteral("S");
    v.params().ParamEcf.TipoOperPedOriginal = QStringLiteral("510");
    v.Produto(QStringLiteral("000001"), 10, 8);
    v.Vende(QStringLiteral("000001"), 3, 10); // the item step posts no stock under the priority
    v.enc().SetVlrDinheiro(30);
    v.SemeiaPedidoImportado();
    v.enc().GetTipoOperacao()->SetAtualEst(QStringLiteral("S"));
    ASSERT_TRUE(v.Finaliza());
    for (const char* tabela : {"DocuRec", "Movirec", "PreTerc", "EnceFat", "ConvEnceFat", "ParcPedC", "LoteMovBaixa"}) {
        const Linhas restantes = v.Le(QLatin1String(tabela), {QStringLiteral("CodEmpresa")});
        // EnceFat is the one table of the list where the coupon writes a row of its own; the
        // others must end up empty. A second "01" in EnceFat would mean that the order's row
        // survived.
        const Linhas esperado = QLatin1String(tabela) == u"EnceFat" ? Linhas{{"01"}} : Linhas{};
        EXPECT_EQ(restantes, esperado) << tabela << ": only the coupon's own rows stay";
    }
    EXPECT_EQ(v.Le(QStringLiteral("Financiamento"), Colunas({"TipoVenda"})), (Linhas{{"56"}}))
        << "another sale's financing with the same code stays";
    // The order's movement of type "55" is gone. The coupon's is filed as type "56" under company
    // plus coupon number, 01 and 000042.
    EXPECT_EQ(v.Le(QStringLiteral("MvGeral"), Colunas({"TipoMov", "Documento", "Quantidade"})),
              (Linhas{{"56", "01000042", "3"}}));
    // This is the 8 given to Produto() less the 3 sold. A result of 2 would mean that the sale was
    // posted twice, at the item step and again at the closing.
    EXPECT_DOUBLE_EQ(v.Estoque(QStringLiteral("000001")), 5);
    // The origin is the type followed by the document, "56" and "01000042". The seeded
    // "5500000088" must have disappeared.
    EXPECT_EQ(v.Le(QStringLiteral("Movimen"), Colunas({"NumDocOrig"})), (Linhas{{"5601000042"}}));
    // The order takes 510 from TipoOperPedOriginal in place of its seeded 500, and its status goes
    // from "01" to "02". The coupon's row keeps the fixture's 501 and points back at the order
    // through CodPedidoImportado.
    EXPECT_EQ(v.Le(QStringLiteral("PedidoC"), Colunas({"TipoPedido", "NumCupom", "StatusPedido", "CodOper", "Faturado",
                                                       "Maquina", "CodPedidoImportado"})),
              (Linhas{{"55", "000042", "02", "510", "N", "001", ""}, {"56", "", "", "501", "S", "", "00000088"}}));
}

// Here the order keeps its operation 500 and status "01" and gains the coupon number and the "S"
// in Faturado. Its receivable stays, but its cheque has to go because the coupon is itself paid by
// cheque.
TEST(FinalizaPedidoImportado, SemPrioridadeSoMarcaOPedidoEApagaSeusCheques)
{
    FinalizaTeste v;
    v.params().ParamEcf.ReimportaPedido = QStringLiteral("S");
    v.Vende(QStringLiteral("000001"), 1, 10);
    v.enc().SetVlrCheque(0.004); // nothing in cents: no cheque run
    v.SemeiaPedidoImportado();
    // The amount starts the cheque step while the empty collection gives it nothing to insert.
    // PreTerc at zero therefore shows the removal of the order's cheque alone.
    v.enc().SetVlrChPreDatado(10);
    v.enc().SetCheques(std::make_unique<TColCheques>());
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(v.Conta(QStringLiteral("PreTerc")), 0) << "the order's cheques give way to the coupon's";
    EXPECT_EQ(v.Conta(QStringLiteral("DocuRec")), 1) << "without the priority the order's receivables stay";
    EXPECT_EQ(
        v.Le(QStringLiteral("PedidoC"), Colunas({"TipoPedido", "NumCupom", "StatusPedido", "CodOper", "Faturado"})),
        (Linhas{{"55", "000042", "01", "500", "S"}, {"56", "", "", "501", "S"}}));
}

// Positions count from zero and are not closed up after a cancellation: the items are 000, 001 and
// 002, and with 001 cancelled the rows written are 000 and 002. The first item has no shares set
// and is stored with zeros.
TEST(FinalizaFarmaciaPopular, DadosDoClienteEItensContadosDeZeroSemOCancelado)
{
    FinalizaTeste v;
    v.ReceitaFarmaciaPopular();
    v.Produto(QStringLiteral("000002"), 1, 10);
    v.Vende(QStringLiteral("000001"), 1, 10).SetFarmaciaPopular(true);
    v.Vende(QStringLiteral("000002"), 1, 10).SetFarmaciaPopular(true);
    v.CancelaItem(1);
    TProduto& terceiro = v.Vende(QStringLiteral("000003"), 2, 10);
    terceiro.SetFarmaciaPopular(true);
    // The authorised quantity loses its fraction, so 2.7 is expected as 2, while the two shares
    // below keep their cents.
    terceiro.SetQtdeAutorizadaFP(2.7f);
    terceiro.SetVlrMinisterioFP(5.4f);
    terceiro.SetVlrPacienteFP(0.6f);
    // The live items come to 10 + 20 = 30, matched by 5 and 25 here. 0005 is the agreement that
    // ReceitaFarmaciaPopular() names in the settings, and 0004 is an unrelated one beside it.
    v.Convenio("0004", 5, 0);
    v.Convenio("0005", 25, 0);
    ASSERT_TRUE(v.Finaliza());
    // The prescription sits in the shared context, not in the fixture, so it would still be
    // installed for later tests. The checks below read only the database and no longer need it.
    Contexto().InstalaFarmaciaPopular(nullptr);
    EXPECT_EQ(v.Le(QStringLiteral("FARMACIAPOPULARC"),
                   Colunas({"CUPOM", "CPFPACIENTE", "NUMEROAUTORIZACAO", "DATAPRESCRICAO", "CANCELADO"})),
              (Linhas{{"000042", "12345678901", "AUT1", "01/03/2024", "N"}}));
    // The shares in cents, not as the single-precision numbers the item holds.
    EXPECT_EQ(v.Le(QStringLiteral("FARMACIAPOPULARI"),
                   Colunas({"ITEM", "CODPROD", "QUANTIDADEAUTORIZADA", "PARCELAMS", "PARCELAPACIENTE"})),
              (Linhas{{"000", "000001", "0", "0", "0"}, {"002", "000003", "2", "5,4", "0,6"}}));
}

} // namespace
